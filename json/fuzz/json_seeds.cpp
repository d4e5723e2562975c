// Writes seed documents for json_fuzz into a folder: the odd corners of the
// reader (escapes, surrogate pairs, tiny floats, negative zero, nesting) and
// a hostile stage (a huge board, a camera out of range).
// The shipped stage sources join the corpus beside them (see CMakeLists.txt).
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: json_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    std::ofstream(dir + "/odd.json") << R"({"a": [1, -0, 1e-45, "\u00e9\ud83d\ude00", true, null, {}], "b": {"c": []}})";
    std::ofstream(dir + "/nested.json") << "[[[[[[[[[[]]]]]]]]]]";
    std::ofstream(dir + "/hostile-stage.json")
        << R"({"size": [46340, 46340], "cells": [], "camera": {"PosX": 1e39, "RotW": 0, "OrthographicSize": -0}})";
    return 0;
}
