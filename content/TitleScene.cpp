#include "content/Look.h"
#include "camera/TovCamera.h"
#include "content/SceneArt.h"
#include "content/ShellScenes.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "ui/TovTitleScene.h"
#include "ui/TovUIScreenLabel.h"
#include "ui/TovUITitleScene.h"

namespace content {
namespace {

using B = GardenBlock;
using C = eUnitColor;
using D = eUnitDirection;
using T = eUnitType;

// Round the middle of the close view: three spreads with their flowers in
// bloom, and a red ray running past two more.
std::vector<GardenBlock> TitleGarden() {
    return {{3, 3, T::ColorSpread, C::Yellow},  {4, 3, T::Colorable, C::Yellow}, {3, 4, T::Colorable, C::Yellow},
            {5, 5, T::ColorSpread, C::Purple},  {5, 4, T::Colorable, C::Purple}, {6, 5, T::Colorable, C::Purple},
            {1, 4, T::ColorSpread, C::Blue},    {1, 3, T::Colorable, C::Blue},   {2, 4, T::Colorable, C::Blue},
            {5, 2, T::ColorSpread, C::Emerald}, {6, 2, T::Colorable, C::Emerald},
            {0, 1, T::ColorRay, C::Red, {D::Right, D::None, D::None, D::None}},
            {3, 1, T::Colorable, C::Red}};
}

}  // namespace

void BuildTitleScene(platform::Engine& engine) {
    // The camera and the curtain first: the title sets them up when it is created.
    TovCamera* camera = BuildGardenScene(engine, TitleGarden());
    platform::GameObject* curtainHolder = engine.CreateObject("TitleCurtain");
    auto* fades = curtainHolder->AddComponent<TovUITitleScene>();
    fades->BlackCurtain = BuildSceneCurtain(engine, *curtainHolder);
    platform::GameObject* root = engine.CreateObject("TitleScene");
    auto* title = root->AddComponent<TovTitleScene>();
    root->AddComponent<QuitScript>();
    title->TitleAnimator = root->AddComponent<platform::Animator>();
    title->InGameCamera = camera;

    // The name on a card at the top, the invitation at the bottom: the garden shows between them.
    platform::GameObject* ui = engine.CreateObject("TitleUI", root);
    auto* name = engine.CreateObject("TitleName", ui)->AddComponent<TovUIScreenLabel>();
    name->Layout = platform::UiLayout::Anchored(platform::UiAnchor::Top, {0, -34}, {640, 150});
    name->PanelColor = look::kCardSoft;
    name->PanelSprite = "Card";
    name->CornerRadius = 34;
    name->TextLayout = platform::UiLayout::Stretched(20, 20, 40, 10);
    name->FontSize = 84;
    name->Caption = "a colour-mixing puzzle";
    name->CaptionLayout = platform::UiLayout::Anchored(platform::UiAnchor::Bottom, {0, 14}, {600, 34});
    name->CaptionFontSize = 26;
    name->CaptionColor = look::kGold;
    name->SetText("Bloomlight");
    name->Depth = 100;

    auto* touch = engine.CreateObject("TouchToStart", ui)->AddComponent<TovUIScreenLabel>();
    touch->Layout = platform::UiLayout::Anchored(platform::UiAnchor::Bottom, {0, 46}, {520, 84});
    touch->PanelColor = look::kBlue.normal;
    touch->CornerRadius = 42;
    touch->FontSize = 38;
    touch->SetText("Touch to start");
    touch->Depth = 100;

    title->UITitleScene = fades;
}

}  // namespace content
