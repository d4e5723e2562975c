// bloomlight-stage: export, import, validate and blend stage files.
#include <iostream>

#include "tools/bloomlight_stage/Command.h"

int main(int argc, char** argv) { return stagetool::RunTool(argc, argv, std::cout, std::cerr); }
