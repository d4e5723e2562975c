#pragma once
// The scene and template names the game's code loads and instantiates, and
// the start-up check that each of them is registered: a name the code uses
// but nothing registers would fail only when play reaches it (a cleared last
// stage, a unit kind a stage holds), so the program checks them all first.
#include <string>
#include <vector>

namespace platform { class Engine; }

namespace content {

struct UsedNames {
    std::vector<std::string> scenes;
    std::vector<std::string> templates;
};

// Every scene name and template path the code uses, from their constants.
UsedNames NamesTheCodeUses();
// What of NamesTheCodeUses() `engine` lacks, as "scene NAME" and
// "template PATH" lines; empty when everything is registered.
std::vector<std::string> MissingRegistrations(const platform::Engine& engine);

}  // namespace content
