#include "content/Look.h"
#include "camera/TovCamera.h"
#include "content/SceneArt.h"
#include "content/ShellScenes.h"
#include "platform/Engine.h"
#include "ui/TovEndingScene.h"
#include "ui/TovUIScreenLabel.h"
#include "ui/TovUITitleScene.h"

namespace content {
namespace {

using C = eUnitColor;
using T = eUnitType;

// Every colour in bloom: a spread of each colour with a flower on each side.
std::vector<GardenBlock> EndingGarden() {
    std::vector<GardenBlock> garden;
    struct Bed {
        int x, y;
        C color;
    } beds[] = {{2, 3, C::Red}, {4, 6, C::Yellow}, {6, 3, C::Blue}, {3, 8, C::Purple}, {7, 7, C::Emerald}, {5, 1, C::Orange}};
    for (const Bed& bed : beds) {
        garden.push_back({bed.x, bed.y, T::ColorSpread, bed.color});
        garden.push_back({bed.x + 1, bed.y, T::Colorable, bed.color});
        garden.push_back({bed.x - 1, bed.y, T::Colorable, bed.color});
        garden.push_back({bed.x, bed.y + 1, T::Colorable, bed.color});
    }
    return garden;
}

}  // namespace

void BuildEndingScene(platform::Engine& engine) {
    // The camera and the curtain first: the ending sets them up when it is created.
    TovCamera* camera = BuildGardenScene(engine, EndingGarden());
    platform::GameObject* curtainHolder = engine.CreateObject("EndingCurtain");
    auto* fades = curtainHolder->AddComponent<TovUIEndingScene>();
    fades->BlackCurtain = BuildSceneCurtain(engine, *curtainHolder);
    platform::GameObject* root = engine.CreateObject("EndingScene");
    auto* ending = root->AddComponent<TovEndingScene>();
    ending->InGameCamera = camera;

    platform::GameObject* ui = engine.CreateObject("EndingUI", root);
    auto* card = engine.CreateObject("EndingCard", ui)->AddComponent<TovUIScreenLabel>();
    card->Layout = platform::UiLayout::Anchored(platform::UiAnchor::Top, {0, -34}, {760, 170});
    card->PanelColor = look::kCardSoft;
    card->PanelSprite = "Card";
    card->CornerRadius = 34;
    card->TextLayout = platform::UiLayout::Stretched(20, 20, 60, 14);
    card->FontSize = 70;
    card->Caption = "Every stage is cleared. Thank you for playing!";
    card->CaptionLayout = platform::UiLayout::Anchored(platform::UiAnchor::Bottom, {0, 18}, {700, 40});
    card->CaptionFontSize = 28;
    card->CaptionColor = look::kGold;
    card->SetText("Every flower blooms");
    card->Depth = 100;

    auto* hint = engine.CreateObject("BackToTitle", ui)->AddComponent<TovUIScreenLabel>();
    hint->Layout = platform::UiLayout::Anchored(platform::UiAnchor::Bottom, {0, 46}, {640, 76});
    hint->PanelColor = look::kCardSoft;
    hint->CornerRadius = 38;
    hint->FontSize = 30;
    hint->SetText("Press Esc to return to the title");
    hint->Depth = 100;

    ending->UIEndingScene = fades;
}

}  // namespace content
