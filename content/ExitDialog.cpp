#include "content/ExitDialog.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "ui/TovUIExitMenu.h"
#include "ui/TovUIScreenButton.h"

namespace content {
namespace {

using platform::Color;
using platform::UiLayout;
using platform::UiStateColors;

constexpr int kDialogDepth = 800;  // above the HUD and the clear invitation

TovUIScreenButton* AddPiece(TovUIExitMenu& dialog, const char* name) {
    platform::GameObject* object = dialog.engine().CreateObject(name, &dialog.gameObject());
    return object->AddComponent<TovUIScreenButton>();
}

}  // namespace

void BuildExitDialog(TovUIExitMenu& dialog) {
    const platform::Ref<TovUIExitMenu> self(&dialog);

    TovUIScreenButton* card = AddPiece(dialog, "ExitCard");
    card->Layout = UiLayout::Centered({0, 0}, {520, 250});
    card->Colors = UiStateColors::All({0.12f, 0.11f, 0.22f, 0.94f});
    card->Caption = "Quit Bloomlight?";
    card->CaptionLayout = UiLayout::Anchored(platform::UiAnchor::Top, {0, -34}, {460, 60});
    card->CaptionFontSize = 38;
    card->Depth = kDialogDepth;

    struct Choice {
        const char* name;
        const char* text;
        float x;
        Color normal, hover, pressed;
        void (*run)(TovUIExitMenu&);
    };
    const Choice choices[] = {
        {"ExitYes", "Yes", -120, {0.86f, 0.36f, 0.40f, 1}, {0.94f, 0.45f, 0.48f, 1}, {0.72f, 0.28f, 0.32f, 1},
         [](TovUIExitMenu& d) { d.OnClickYes(); }},
        {"ExitNo", "No", 120, {0.36f, 0.62f, 0.93f, 1}, {0.47f, 0.71f, 0.98f, 1}, {0.27f, 0.50f, 0.82f, 1},
         [](TovUIExitMenu& d) { d.OnClickNo(); }},
    };
    for (const Choice& choice : choices) {
        TovUIScreenButton* button = AddPiece(dialog, choice.name);
        button->Layout = UiLayout::Centered({choice.x, -50}, {190, 76});
        button->Text = choice.text;
        button->FontSize = 32;
        button->Colors = {choice.normal, choice.hover, choice.pressed, choice.normal};
        button->Depth = kDialogDepth + 1;
        button->OnClick = [self, run = choice.run] {
            if (self) run(*self);
        };
    }
}

}  // namespace content
