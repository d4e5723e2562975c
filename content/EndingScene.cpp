#include "content/ShellScenes.h"
#include "content/ShellScreen.h"
#include "platform/Engine.h"
#include "ui/TovEndingScene.h"

namespace content {

void BuildEndingScene(platform::Engine& engine) {
    platform::GameObject* root = engine.CreateObject("EndingScene");
    root->AddComponent<TovEndingScene>();
    BuildShellScreen(*root, "Every flower blooms", "Thank you for playing. Press Escape for the title");
}

}  // namespace content
