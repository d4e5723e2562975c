#include "content/ShellScreen.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "ui/TovUIScreenLabel.h"

namespace content {

void BuildShellScreen(platform::GameObject& parent, const std::string& heading, const std::string& hint) {
    platform::Engine& engine = parent.engine();
    auto* backdrop = engine.CreateObject("Backdrop", &parent)->AddComponent<TovUIScreenLabel>();
    backdrop->PanelColor = {0.09f, 0.08f, 0.17f, 1};
    backdrop->PanelSprite = "Fill";
    backdrop->CornerRadius = 0;

    // Under the backdrop's object, so the texts follow it.
    auto* title = engine.CreateObject("Heading", &backdrop->gameObject())->AddComponent<TovUIScreenLabel>();
    title->Layout = platform::UiLayout::Centered({0, 40}, {1000, 120});
    title->FontSize = 76;
    title->SetText(heading);

    if (hint.empty()) return;
    auto* line = engine.CreateObject("Hint", &backdrop->gameObject())->AddComponent<TovUIScreenLabel>();
    line->Layout = platform::UiLayout::Centered({0, -70}, {1000, 50});
    line->FontSize = 28;
    line->TextColor = {1, 1, 1, 0.72f};
    line->SetText(hint);
}

}  // namespace content
