#include "content/WorldMapLook.h"

#include <algorithm>

#include "content/Look.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UiRoot.h"
#include "ui/TovSoundPlayer.h"
#include "ui/TovStageButton.h"
#include "ui/TovUIInGame.h"
#include "ui/TovWorldMap.h"

namespace content {
namespace {

using platform::Color;
using platform::UiAnchor;
using platform::UiLayout;

// Above the HUD (300) and the clear invitation (500), under the quit dialog (800).
constexpr int kMapDepth = 600;

// Ten stages a row, 72 reference pixels apart: six rows make a page.
constexpr int kPerRow = 10;
constexpr float kPitch = 72, kButton = 60;
constexpr int kRowsPerPage = 6;
constexpr float kHeader = 96, kFooter = 92, kSide = 44;
constexpr float kCardWidth = kPerRow * kPitch + 2 * kSide;

template <class W>
platform::Ref<W> Make(platform::UiRoot& ui, const std::string& name, platform::UiWidget* parent, UiLayout layout) {
    auto widget = ui.Create<W>(name, parent);
    widget->layout = layout;
    return widget;
}

platform::Ref<platform::UiLabel> Label(platform::UiRoot& ui, const std::string& name, platform::UiWidget* parent, UiLayout layout,
                                       float size, Color color, platform::TextAnchor alignment) {
    auto label = Make<platform::UiLabel>(ui, name, parent, layout);
    label->fontSize = size;
    label->color = color;
    label->alignment = alignment;
    label->shadow = false;
    return label;
}

}  // namespace

void RegisterStageButtonTemplate(platform::Engine& engine) {
    engine.RegisterTemplate(TovStageButton::kTemplatePath, [](platform::Engine& e) {
        platform::GameObject* object = e.CreateObject("StageButton");
        auto* button = object->AddComponent<TovStageButton>();
        // Column 0 of row 0 stays empty (stage numbers start at 1), so the
        // grid's ten columns are centred round x = 0.
        button->NumbersInRow = kPerRow;
        button->Margin = kPitch;
        button->OriginX = -kPitch * (kPerRow - 1) * 0.5f;
        button->OriginY = 0;
        button->Size = kButton;
        button->FontSize = 26;
        return object;
    });
}

void BuildWorldMap(TovUIInGame& inGameUI, int stageCount) {
    // The card is as tall as the rows of one page need.
    const int rows = std::clamp(stageCount / kPerRow + 1, 1, kRowsPerPage);
    const float kCardHeight = kHeader + static_cast<float>(rows) * kPitch + kFooter;
    platform::Engine& engine = inGameUI.engine();
    auto& ui = engine.ui();
    platform::GameObject* object = engine.CreateObject("WorldMap", &inGameUI.gameObject());
    auto* map = object->AddComponent<TovWorldMap>();
    map->RowsPerPage = kRowsPerPage;

    // A dim backdrop over the board: the map is the one thing to touch while it is open.
    map->BackdropColor = look::kBackdrop;
    map->Depth = kMapDepth;
    platform::UiWidget* backdrop = map->widget();

    auto card = Make<platform::UiSprite>(ui, "WorldMapCard", backdrop, UiLayout::Centered({0, 0}, {kCardWidth, kCardHeight}));
    card->spriteName = "Card";
    card->color = look::kCard;
    card->cornerRadius = 28;

    Label(ui, "WorldMapTitle", card.get(), UiLayout::Anchored(UiAnchor::TopLeft, {kSide, -24}, {360, 52}), 40, Color::White(),
          platform::TextAnchor::MiddleLeft)
        ->text = "World Map";
    map->Summary = Label(ui, "WorldMapSummary", card.get(), UiLayout::Anchored(UiAnchor::TopRight, {-kSide - 80, -30}, {300, 40}),
                         24, look::kGold, platform::TextAnchor::MiddleRight);

    const platform::Ref<TovUIInGame> self(&inGameUI);
    auto close = Make<platform::UiButton>(ui, "WorldMapClose", card.get(), UiLayout::Anchored(UiAnchor::TopRight, {-24, -22}, {60, 60}));
    close->spriteName = "Close";
    close->colors = look::kRed;
    close->cornerRadius = 30;
    close->onClick.AddListener([self] {
        if (self) self->OnWorldMapCancel();
    });

    // The buttons sit round the content point; row 0 is the top row of the page.
    auto content = Make<platform::UiWidget>(ui, "WorldMapStages", card.get(), UiLayout::Centered({0, 0}, {0, 0}));
    map->Content = content;
    map->ContentCentre = {0, kCardHeight * 0.5f - kHeader - kPitch * 0.5f};

    // The key to the three looks, bottom left.
    struct Key {
        const char* sprite;
        const char* text;
    } keys[] = {{"StageButton", "cleared"}, {"StageButton_Now", "playing"}, {"StageButton_Blocked", "not yet"}};
    float x = kSide;
    for (const Key& key : keys) {
        auto sample = Make<platform::UiSprite>(ui, std::string("WorldMapKey_") + key.sprite, card.get(),
                                               UiLayout::Anchored(UiAnchor::BottomLeft, {x, 30}, {34, 34}));
        sample->spriteName = key.sprite;
        sample->cornerRadius = 10;
        sample->raycastTarget = false;
        Label(ui, std::string("WorldMapKeyText_") + key.sprite, card.get(), UiLayout::Anchored(UiAnchor::BottomLeft, {x + 46, 30}, {96, 34}),
              20, look::kTextDim, platform::TextAnchor::MiddleLeft)
            ->text = key.text;
        x += 146;
    }

    auto pageButton = [&](const char* name, const char* sprite, UiLayout layout, int step) {
        auto b = Make<platform::UiButton>(ui, name, card.get(), layout);
        b->spriteName = sprite;
        b->colors = look::kBlue;
        b->colors.disabled = {0.42f, 0.42f, 0.53f, 0.45f};  // no page that way
        b->cornerRadius = 28;
        b->onClick.AddListener([map = platform::Ref<TovWorldMap>(map), step] {
            if (!map) return;
            if (TovSoundPlayer::Instance) TovSoundPlayer::Instance->PlayMenuClick();
            map->ShowPage(map->page() + step);
        });
        return b;
    };
    map->PrevPage = pageButton("WorldMapPrev", "ArrowLeft", UiLayout::Anchored(UiAnchor::BottomRight, {-kSide - 196, 22}, {56, 56}), -1);
    map->NextPage = pageButton("WorldMapNext", "ArrowRight", UiLayout::Anchored(UiAnchor::BottomRight, {-kSide, 22}, {56, 56}), +1);
    map->PageLabel = Label(ui, "WorldMapPage", card.get(), UiLayout::Anchored(UiAnchor::BottomRight, {-kSide - 62, 22}, {128, 56}), 20,
                           Color::White(), platform::TextAnchor::MiddleCenter);

    inGameUI.WorldMap = map;
}

}  // namespace content
