#pragma once
// Whether a stage file given on the command line can be played: the game
// plays stage files of the current format only, and an author who names a
// damaged or older file learns why before any window opens.
#include <optional>
#include <string>

// Nothing when the file is a playable stage; otherwise why it is not.
std::optional<std::string> StageFileProblem(const std::string& path);
