#include "content/InGameHud.h"

#include <cmath>

#include "content/Look.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "ui/TovPlayerSettings.h"
#include "ui/TovUIInGame.h"
#include "ui/TovUIOnOffButton.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"
#include "ui/TovUIStageNotes.h"

namespace content {
namespace {

using platform::Color;
using platform::UiAnchor;
using platform::UiLayout;
using platform::UiStateColors;

// Under the clear invitation (500), the quit dialog (800) and the curtain (1000).
constexpr int kHudDepth = 300;

// The quit dialog's card colour, so the HUD and the dialog read as one set.
const Color kCard{0.12f, 0.11f, 0.22f, 0.86f};

UiStateColors Shades(Color normal) {
    auto lighter = [&](float k) {
        return Color{normal.r + (1 - normal.r) * k, normal.g + (1 - normal.g) * k, normal.b + (1 - normal.b) * k, normal.a};
    };
    auto darker = [&](float k) { return Color{normal.r * k, normal.g * k, normal.b * k, normal.a}; };
    return {normal, lighter(0.18f), darker(0.82f), normal};
}

const UiStateColors kBlue = Shades({0.36f, 0.62f, 0.93f, 1});
const UiStateColors kGreen = Shades({0.27f, 0.70f, 0.52f, 1});
const UiStateColors kMuted = Shades({0.42f, 0.42f, 0.53f, 1});
const UiStateColors kAmber = Shades({0.96f, 0.66f, 0.26f, 1});
const UiStateColors kRed = Shades({0.86f, 0.36f, 0.40f, 1});

platform::GameObject* AddObject(platform::GameObject& parent, const char* name) {
    return parent.engine().CreateObject(name, &parent);
}

TovUIScreenButton* AddButton(platform::GameObject& parent, const char* name, const char* sprite, UiLayout layout,
                             const UiStateColors& colors, float cornerRadius, void (*run)(TovUIInGame&),
                             TovUIInGame& ui) {
    auto* button = AddObject(parent, name)->AddComponent<TovUIScreenButton>();
    button->Layout = layout;
    button->SpriteName = sprite;
    button->Colors = colors;
    button->CornerRadius = cornerRadius;
    button->Depth = kHudDepth;
    button->OnClick = [self = platform::Ref<TovUIInGame>(&ui), run] {
        if (self) run(*self);
    };
    return button;
}

// A toggle of two round buttons in one place; a click on either flips it.
// It starts as the player last left it.
TovUIOnOffButton* AddToggle(platform::GameObject& parent, const char* name, const char* onSprite, const char* offSprite,
                            bool isOn, UiLayout layout, float cornerRadius) {
    platform::GameObject* object = AddObject(parent, name);
    auto* toggle = object->AddComponent<TovUIOnOffButton>();
    toggle->OnOffFlag = isOn;
    const std::string base(name);
    for (bool on : {true, false}) {
        const std::string pieceName = base + (on ? "_On" : "_Off");
        auto* button = object->engine().CreateObject(pieceName, object)->AddComponent<TovUIScreenButton>();
        button->Layout = layout;
        button->SpriteName = on ? onSprite : offSprite;
        button->Colors = on ? kGreen : kMuted;
        button->CornerRadius = cornerRadius;
        button->Depth = kHudDepth;
        button->OnClick = [self = platform::Ref<TovUIOnOffButton>(toggle)] {
            if (self) self->OnClick();
        };
        (on ? toggle->OnButton : toggle->OffButton) = &button->gameObject();
    }
    return toggle;
}

// The explanation card (in the bottom card's place, which the board keeps
// clear of) and the problem card (in the middle of an empty board).
void BuildStageNotes(TovUIInGame& ui) {
    platform::GameObject& root = ui.gameObject();
    auto* notes = AddObject(root, "StageNotes")->AddComponent<TovUIStageNotes>();
    auto card = [&](const char* name, UiLayout layout, float captionTop, platform::Vector2 captionSize) {
        auto* label = AddObject(notes->gameObject(), name)->AddComponent<TovUIScreenLabel>();
        label->Layout = layout;
        label->PanelColor = content::look::kCard;
        label->CornerRadius = 26;
        label->Caption = " ";  // the notes write their own
        label->CaptionLayout = UiLayout::Anchored(UiAnchor::Top, {0, -captionTop}, captionSize);
        label->CaptionFontSize = 18;
        label->CaptionColor = content::look::kGold;
        label->FontSize = 28;
        label->Depth = 520;
        label->gameObject().SetActive(false);
        return label;
    };
    notes->ExplanationCard = card("ExplanationCard", BottomCardLayout(), 10, {820, 22});
    notes->ExplanationCard->TextLayout = UiLayout::Stretched(16, 16, 8, 30);
    notes->ProblemCard = card("ProblemCard", UiLayout::Centered({0, 0}, {900, 210}), 22, {860, 26});
    notes->ProblemCard->CaptionFontSize = 24;
    notes->ProblemCard->TextLayout = UiLayout::Stretched(36, 36, 24, 58);
    notes->ProblemCard->WordWrap = true;
    ui.StageNotes = notes;
    ui.KeepBoardClearOf.emplace_back(notes->ExplanationCard.get());
}

}  // namespace

UiLayout BottomCardLayout() { return UiLayout::Anchored(UiAnchor::Bottom, {0, 20}, {860, 84}); }

void BuildInGameHud(TovUIInGame& ui) {
    platform::GameObject& root = ui.gameObject();
    constexpr float kMargin = 22;

    // Top-left: the stage badge.
    auto* stage = AddObject(root, "StageIndex")->AddComponent<TovUIScreenLabel>();
    stage->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {kMargin, -kMargin}, {132, 84});
    stage->PanelColor = kCard;
    stage->CornerRadius = 22;
    stage->Caption = "STAGE";
    stage->CaptionLayout = UiLayout::Anchored(UiAnchor::Top, {0, -8}, {120, 20});
    stage->CaptionFontSize = 16;
    stage->TextLayout = UiLayout::Stretched(6, 6, 6, 26);
    stage->FontSize = 44;
    stage->Depth = kHudDepth;
    ui.StageIndex = stage;
    ui.KeepBoardClearOf.emplace_back(stage);

    // Beside the badge, the open menu's play helpers: undo first.
    auto besideBadge = [&](int i) {
        constexpr float kSize = 62;
        return UiLayout::Anchored(UiAnchor::TopLeft, {kMargin + 132 + 16 + static_cast<float>(i) * (kSize + 14), -kMargin - 11},
                                  {kSize, kSize});
    };
    ui.UndoButton = &AddButton(root, "UndoButton", "Undo", besideBadge(0), kGreen, 31,
                               [](TovUIInGame& u) { u.OnClickUndo(); }, ui)
                         ->gameObject();
    ui.KeepBoardClearOf.emplace_back(ui.UndoButton->GetComponent<TovUIScreenButton>());
    // Then the hint; when a stage offers none, the reason stands under it.
    UiStateColors hintColors = kAmber;
    hintColors.disabled = kMuted.normal;  // greyed while the stage offers no hint
    ui.HintButton = AddButton(root, "HintButton", "Hint", besideBadge(1), hintColors, 31,
                              [](TovUIInGame& u) { u.OnClickHint(); }, ui);
    ui.KeepBoardClearOf.emplace_back(ui.HintButton.get());
    // (The reason shows only on a stage too big to search, none of the shipped ones.)
    auto* reason = AddObject(root, "HintReason")->AddComponent<TovUIScreenLabel>();
    reason->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {kMargin + 132 + 16 + 62 + 14 - 29, -kMargin - 11 - 62 - 6}, {120, 26});
    reason->PanelColor = kCard;
    reason->CornerRadius = 13;
    reason->TextLayout = UiLayout::Stretched(6, 6, 2, 2);
    reason->FontSize = 15;
    reason->Depth = kHudDepth;
    ui.HintReason = reason;
    // Then help: the explanations of the blocks on the board.
    ui.HelpButton = &AddButton(root, "HelpButton", "Question", besideBadge(2), kGreen, 31,
                               [](TovUIInGame& u) { u.OnClickHelp(); }, ui)
                         ->gameObject();
    ui.KeepBoardClearOf.emplace_back(ui.HelpButton->GetComponent<TovUIScreenButton>());

    // Top-right: the menu button, and the menu's column under it.
    constexpr float kMenuSize = 84;
    ui.MenuButton = AddButton(root, "MenuButton", "Menu",
                              UiLayout::Anchored(UiAnchor::TopRight, {-kMargin, -kMargin}, {kMenuSize, kMenuSize}), kBlue,
                              24, [](TovUIInGame& u) { u.OnClickMenu(); }, ui);
    ui.KeepBoardClearOf.emplace_back(ui.MenuButton.get());

    // The open menu's buttons fan out round the menu button in a quarter
    // ring, from its left round to below it: the screen's corner is the one
    // place every stage's view leaves clear of the board.
    constexpr float kItem = 62, kRing = 142;
    const platform::Vector2 hub{-kMargin - kMenuSize * 0.5f, -kMargin - kMenuSize * 0.5f};
    auto ringSlot = [&](int i) {
        const float angle = 3.14159265f * (1.0f + 0.5f * static_cast<float>(i) / 3.0f);  // 180 to 270 degrees
        const platform::Vector2 centre{hub.x + kRing * std::cos(angle), hub.y + kRing * std::sin(angle)};
        return UiLayout::Anchored(UiAnchor::TopRight, {centre.x + kItem * 0.5f, centre.y + kItem * 0.5f}, {kItem, kItem});
    };
    constexpr float kRound = kItem * 0.5f;
    const platform::Preferences& prefs = root.engine().prefs();
    ui.SoundOnOffButton = AddToggle(root, "SoundOnOffButton", "Sound_On", "Sound_Off",
                                    player_settings::IsSwitchOn(prefs, player_settings::kSoundOnKey), ringSlot(0), kRound);
    ui.BGMOnOffButton = AddToggle(root, "BGMOnOffButton", "Music_On", "Music_Off",
                                  player_settings::IsSwitchOn(prefs, player_settings::kMusicOnKey), ringSlot(1), kRound);
    ui.ReloadButton = &AddButton(root, "ReloadButton", "Reload", ringSlot(2), kAmber, kRound,
                                 [](TovUIInGame& u) { u.OnClickReload(); }, ui)
                           ->gameObject();
    ui.ExitButton = &AddButton(root, "ExitButton", "Exit", ringSlot(3), kRed, kRound,
                               [](TovUIInGame& u) { u.OnClickExit(); }, ui)
                         ->gameObject();
    // The world map and the achievements continue the ring's top row leftwards.
    auto rowSlot = [&](int i) {
        const platform::Vector2 centre{hub.x - kRing - static_cast<float>(i) * (kItem + 18), hub.y};
        return UiLayout::Anchored(UiAnchor::TopRight, {centre.x + kItem * 0.5f, centre.y + kItem * 0.5f}, {kItem, kItem});
    };
    ui.WorldMapCall = &AddButton(root, "WorldMapCall", "WorldMap", rowSlot(1), kBlue, kRound,
                                 [](TovUIInGame& u) { u.OnClickWorldMapCall(); }, ui)
                           ->gameObject();
    ui.PlatformButton = &AddButton(root, "PlatformButton", "Trophy", rowSlot(2), kAmber, kRound,
                                   [](TovUIInGame& u) { u.OnClickPlatform(); }, ui)
                             ->gameObject();
    // The colour-blind switch continues the ring's right column downwards.
    auto columnSlot = [&](int i) {
        const platform::Vector2 centre{hub.x, hub.y - kRing - static_cast<float>(i) * (kItem + 18)};
        return UiLayout::Anchored(UiAnchor::TopRight, {centre.x + kItem * 0.5f, centre.y + kItem * 0.5f}, {kItem, kItem});
    };
    ui.ColorBlindOnOffButton = AddToggle(root, "ColorBlindOnOffButton", "ColorBlind_On", "ColorBlind_Off",
                                         player_settings::IsColorBlindModeOn(prefs), columnSlot(1), kRound);

    // The clear card, part of the clear invitation (it shows and hides with
    // it), where the stage badge was: the corner the board leaves clear.
    if (ui.TouchToNextStage) {
        auto* card = AddObject(*ui.TouchToNextStage, "ClearCard")->AddComponent<TovUIScreenLabel>();
        card->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {kMargin, -kMargin}, {330, 84});
        card->PanelColor = kCard;
        card->CornerRadius = 24;
        card->Caption = "CLEARED";
        card->CaptionLayout = UiLayout::Anchored(UiAnchor::Top, {0, -8}, {310, 20});
        card->CaptionFontSize = 16;
        card->TextLayout = UiLayout::Stretched(8, 8, 8, 28);
        card->FontSize = 30;
        card->Depth = 510;
        ui.ClearCard = card;

        // The card under the invitation's words (the target's caption), so
        // they read on any board and in the gold light of a clear.
        auto* next = AddObject(*ui.TouchToNextStage, "NextStageCard")->AddComponent<TovUIScreenLabel>();
        next->Layout = BottomCardLayout();
        next->PanelColor = content::look::kCard;
        next->CornerRadius = 26;
        next->Depth = 499;  // under the caption, over everything else
        ui.KeepBoardClearOf.emplace_back(card);
        ui.KeepBoardClearOf.emplace_back(next);
    }

    BuildStageNotes(ui);

    // Bottom-left: the build number, small and quiet.
    auto* build = AddObject(root, "BuildNumber")->AddComponent<TovUIScreenLabel>();
    build->Layout = UiLayout::Anchored(UiAnchor::BottomLeft, {kMargin, 14}, {260, 30});
    build->TextLayout = UiLayout::Stretched(14, 10, 0, 0);
    build->FontSize = 18;
    build->PanelColor = content::look::kCard;  // it may lie over the board
    build->CornerRadius = 14;
    build->TextColor = {1, 1, 1, 0.9f};
    build->Alignment = platform::TextAnchor::MiddleLeft;
    build->Depth = kHudDepth;
    ui.BuildNumber = build;

    // The stage arrows: big round buttons in the bottom corners, above the
    // build number, under the board's side corners even in the closest stage
    // views and on squarer screens.
    constexpr float kArrow = 96, kArrowInset = 18, kArrowLift = 97;
    ui.LeftArrow = &AddButton(root, "LeftArrow", "ArrowLeft", UiLayout::Anchored(UiAnchor::BottomLeft, {kArrowInset, kArrowLift}, {kArrow, kArrow}),
                              kBlue, kArrow * 0.5f, [](TovUIInGame& u) { u.OnClickLeftArrow(); }, ui)
                        ->gameObject();
    ui.RightArrow = &AddButton(root, "RightArrow", "ArrowRight",
                               UiLayout::Anchored(UiAnchor::BottomRight, {-kArrowInset, kArrowLift}, {kArrow, kArrow}), kBlue, kArrow * 0.5f,
                               [](TovUIInGame& u) { u.OnClickRightArrow(); }, ui)
                         ->gameObject();
}

}  // namespace content
