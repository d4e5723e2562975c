/*
 * Logs one fixed test line through TovDebug at component start.
 */
#include "editor/TovFileDialog.h"

#include "app/TovDebug.h"

void TovFileDialog::Start() { TovDebug::LogC("Test!", "yellow"); }
