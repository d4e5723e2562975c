#include "content/ShellScenes.h"
#include "content/ShellScreen.h"
#include "platform/Engine.h"
#include "ui/TovTitleScene.h"

namespace content {

void BuildTitleScene(platform::Engine& engine) {
    platform::GameObject* root = engine.CreateObject("TitleScene");
    root->AddComponent<TovTitleScene>();
    BuildShellScreen(*root, "Bloomlight", "Touch to start");
}

}  // namespace content
