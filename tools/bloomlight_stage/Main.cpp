// bloomlight-stage: the command-line tool for stage files (Dispatcher.cpp lists its commands).
#include <iostream>

#include "tools/bloomlight_stage/Command.h"

int main(int argc, char** argv) { return stagetool::RunTool(argc, argv, std::cout, std::cerr); }
