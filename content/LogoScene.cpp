/*
 * Sets up the scene on one root object, which gets the TovCIScene component before being passed to
 * BuildShellScreen.
 */
#include "content/ShellScenes.h"
#include "content/ShellScreen.h"
#include "platform/Engine.h"
#include "ui/TovCIScene.h"

namespace content {

void BuildLogoScene(platform::Engine& engine) {
    platform::GameObject* root = engine.CreateObject("CIScene");
    root->AddComponent<TovCIScene>();
    BuildShellScreen(*root, "Bloomlight", "");
}

}  // namespace content
