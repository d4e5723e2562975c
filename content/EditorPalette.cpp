// The unit palette: the editor's left panel. Unit buttons in two columns,
// each with a swatch of the colour its kind is created in (right-click: the
// row of the same kind facing other ways), the movable and rotatable
// toggles, the four ray directions and the four ray colours; the colour
// picker opens beside the panel.
#include <memory>
#include <string>
#include <vector>

#include "content/EditorLook.h"
#include "content/EditorTools.h"
#include "editor/TovInput_Create.h"
#include "editor/TovTopUI.h"
#include "editor/TovUIColorPick.h"
#include "editor/TovUIFolding.h"
#include "editor/TovUIUnitSelect.h"
#include "editor/TovUIUnitSelectInfo.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UiRoot.h"
#include "platform/UiSprite.h"
#include "platform/UiToggle.h"
#include "ui/TovUIButtonColorSet.h"
#include "ui/TovUIControl.h"
#include "ui/TovUIPanel.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace content {
namespace {

using namespace editorlook;
using platform::UiAnchor;
using platform::UiLayout;

constexpr float kPanelWidth = 180, kPad = 8;
constexpr float kUnitWidth = 78, kUnitHeight = 38;

struct UnitEntry {
    const char* name;
    const char* text;
    const char* tooltip;
    eUnitType type;
    eUnitDirection direction;
    bool rotatable;
    bool turns;  // has a row of variations facing the four ways
};

const UnitEntry kUnits[] = {
    {"UnitSpread", "Spread", "Colour spread: colours the cells round it", eUnitType::ColorSpread,
     eUnitDirection::None, false, false},
    {"UnitColorable", "Block", "Colourable block: the target to fill", eUnitType::Colorable, eUnitDirection::None,
     false, false},
    {"UnitDisabled", "Wall", "Wall: blocks colour, takes none", eUnitType::Disabled, eUnitDirection::None, false,
     false},
    {"UnitColorChange", "Changer", "Colour changer: recolours what passes", eUnitType::ColorChange,
     eUnitDirection::None, false, false},
    {"UnitColorRay", "Ray", "Ray: shoots colour one way (right-click: facing)", eUnitType::ColorRay,
     eUnitDirection::Right, true, true},
    {"UnitReflector", "Mirror", "Mirror: turns rays (right-click: facing)", eUnitType::Reflector,
     eUnitDirection::Left, true, true},
    {"UnitGrowSpread", "Sprout", "Sprout: grows colour one way (right-click: facing)", eUnitType::GrowSpread,
     eUnitDirection::Right, true, true},
    {"UnitMultiple", "Multi", "Multi-colour source: one colour per ray", eUnitType::MultipleColorSpread,
     eUnitDirection::None, false, false},
};

struct Facing {
    eUnitDirection direction;
    const char* sprite;
    const char* name;
};
const Facing kFacings[] = {{eUnitDirection::Left, "ArrowLeft", "Left"},
                           {eUnitDirection::Top, "ArrowUp", "Top"},
                           {eUnitDirection::Right, "ArrowRight", "Right"},
                           {eUnitDirection::Bottom, "ArrowDown", "Bottom"}};

platform::GameObject* Child(platform::GameObject& parent, const std::string& name) {
    return parent.engine().CreateObject(name, &parent);
}

void AddHeading(platform::GameObject& panel, const char* name, const char* text, float top) {
    auto* label = Child(panel, name)->AddComponent<TovUIScreenLabel>();
    label->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {kPad, top}, {kPanelWidth - 2 * kPad, 20});
    label->FontSize = 15;
    label->TextColor = {0.80f, 0.82f, 0.95f, 1};
    label->Alignment = platform::TextAnchor::MiddleLeft;
    label->Depth = kPanelDepth + 1;
    label->SetText(text);
}

TovUIUnitSelectInfo* AddUnitButton(platform::GameObject& parent, const std::string& name, UiLayout layout,
                                   const char* text, const char* sprite, const TovUnitInfo& unit, bool swatch,
                                   int depth = kPanelDepth + 2) {
    platform::GameObject* object = Child(parent, name);
    auto* button = object->AddComponent<TovUIScreenButton>();
    button->Layout = layout;
    button->FontSize = 15;
    button->SpriteName = sprite;
    button->Colors = kMuted;
    button->CornerRadius = 8;
    button->Depth = depth;
    auto* info = object->AddComponent<TovUIUnitSelectInfo>();
    info->UnitInfo = unit;
    if (swatch) {
        // The caption sits right of the swatch.
        auto caption = object->engine().ui().Create<platform::UiLabel>(name + "Caption", button->widget());
        caption->layout = UiLayout::Stretched(24, 2, 0, 0);
        caption->text = text;
        caption->fontSize = 15;
        caption->depth = kPanelDepth + 3;
        auto dot = object->engine().ui().Create<platform::UiSprite>(name + "Swatch", button->widget());
        dot->layout = UiLayout::Anchored(UiAnchor::Left, {6, 0}, {16, 16});
        dot->spriteName = "Circle";
        dot->raycastTarget = false;
        dot->depth = kPanelDepth + 3;
        info->Swatch = dot;
    }
    return info;
}

platform::Ref<platform::UiToggle> AddToggle(platform::GameObject& panel, const char* name, const char* text,
                                            float x, float top, float width, void (TovUIUnitSelect::*onChange)(),
                                            TovUIUnitSelect& palette) {
    auto* control = Child(panel, name)->AddComponent<TovUIControl>();
    auto made = std::make_shared<platform::Ref<platform::UiToggle>>();
    control->Make = [=, self = platform::Ref<TovUIUnitSelect>(&palette)](platform::UiRoot& ui,
                                                                          platform::UiWidget* parent) {
        auto t = ui.Create<platform::UiToggle>(name, parent);
        t->layout = UiLayout::Anchored(UiAnchor::TopLeft, {x, top}, {width, 26});
        t->text = text;
        t->fontSize = 15;
        t->depth = kPanelDepth + 2;
        t->onValueChanged.AddListener([self, onChange](bool) {
            if (self) (self.get()->*onChange)();
        });
        *made = t;
        return platform::Ref<platform::UiWidget>(t.get());
    };
    (void)control->widget();
    return *made;
}

TovUIButtonColorSet* AddRayColourButton(platform::GameObject& panel, int slot, float top,
                                        void (TovUIUnitSelect::*onClick)(), TovUIUnitSelect& palette,
                                        TovTopUI& bar) {
    const float size = 36, gap = (kPanelWidth - 2 * kPad - 4 * size) / 3;
    platform::GameObject* object = Child(panel, "RayColor" + std::to_string(slot + 1));
    auto* button = object->AddComponent<TovUIScreenButton>();
    button->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {kPad + slot * (size + gap), top}, {size, size});
    button->Text = std::to_string(slot + 1);
    button->FontSize = 15;
    button->CornerRadius = 18;
    button->Depth = kPanelDepth + 2;
    button->OnClick = [self = platform::Ref<TovUIUnitSelect>(&palette), onClick] {
        if (self) (self.get()->*onClick)();
    };
    (void)button->widget();
    auto* colours = object->AddComponent<TovUIButtonColorSet>();
    colours->ButtonForColor = button->Button;
    colours->SetColors(kMuted.normal);  // no colour chosen yet
    bar.AddTooltip(button->widget(), "Colour of ray " + std::to_string(slot + 1) + " of a multi-colour source");
    return colours;
}

struct Swatch {
    void (TovUIColorPick::*pick)();
    eUnitColor colour;
};
const Swatch kSwatches[] = {
    {&TovUIColorPick::OnClickRed, eUnitColor::Red},         {&TovUIColorPick::OnClickOrange, eUnitColor::Orange},
    {&TovUIColorPick::OnClickYellow, eUnitColor::Yellow},   {&TovUIColorPick::OnClickLime, eUnitColor::Lime},
    {&TovUIColorPick::OnClickGreen, eUnitColor::Green},     {&TovUIColorPick::OnClickEmerald, eUnitColor::Emerald},
    {&TovUIColorPick::OnClickBlue, eUnitColor::Blue},       {&TovUIColorPick::OnClickMarine, eUnitColor::Marine},
    {&TovUIColorPick::OnClickPurple, eUnitColor::Purple},   {&TovUIColorPick::OnClickMagenta, eUnitColor::Magenta},
    {&TovUIColorPick::OnClickWhite, eUnitColor::White},     {&TovUIColorPick::OnClickGray, eUnitColor::Gray},
    {&TovUIColorPick::OnClickBlack, eUnitColor::Black},     {&TovUIColorPick::OnClickTransparent, eUnitColor::Transparent},
};

// The picker: a card of fourteen swatches beside the palette, its top `top`
// below the palette's, hidden until opened.
TovUIColorPick* BuildColourPicker(platform::GameObject& panel, TovTopUI& bar, float top) {
    constexpr float size = 40, gap = 6, columns = 7;
    const float width = columns * size + (columns - 1) * gap + 2 * 12;
    platform::GameObject* object = Child(panel, "ColorPickWindow");
    auto* card = object->AddComponent<TovUIPanel>();
    card->Layout.left = {1, 8};
    card->Layout.right = {1, 8 + width};
    card->Layout.top = {1, top};
    card->Layout.bottom = {1, top - (36 + 2 * size + gap + 12)};
    card->SpriteName = "Card";
    card->Color = kCardEdge;
    card->CornerRadius = 12;
    card->Depth = kPanelDepth + 10;
    card->CatchesPointer = true;
    auto* picker = object->AddComponent<TovUIColorPick>();
    auto* title = Child(*object, "PickTitle")->AddComponent<TovUIScreenLabel>();
    title->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {12, -6}, {width - 60, 26});
    title->FontSize = 16;
    title->Alignment = platform::TextAnchor::MiddleLeft;
    title->Depth = kPanelDepth + 11;
    title->SetText("Pick a colour");
    auto* close = Child(*object, "PickClose")->AddComponent<TovUIScreenButton>();
    close->Layout = UiLayout::Anchored(UiAnchor::TopRight, {-8, -6}, {26, 26});
    close->SpriteName = "Close";
    close->Colors = kRed;
    close->Depth = kPanelDepth + 11;
    close->OnClick = [p = platform::Ref<TovUIColorPick>(picker)] {
        if (p) p->CloseSelf();
    };
    for (size_t i = 0; i < std::size(kSwatches); ++i) {
        const float x = 12 + static_cast<float>(i % 7) * (size + gap);
        const float y = -36 - static_cast<float>(i / 7) * (size + gap);
        const std::string colourName = UnitColorName(kSwatches[i].colour);
        auto* swatch = Child(*object, "Pick" + colourName)->AddComponent<TovUIScreenButton>();
        swatch->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {x, y}, {size, size});
        swatch->SpriteName = "Circle";
        swatch->Colors = platform::UiStateColors::All(TovUnitMaterialManager_Texture::ConvertEnumToColor(kSwatches[i].colour));
        swatch->Depth = kPanelDepth + 11;
        swatch->OnClick = [p = platform::Ref<TovUIColorPick>(picker), pick = kSwatches[i].pick] {
            if (p) (p.get()->*pick)();
        };
        bar.AddTooltip(swatch->widget(), colourName);
    }
    object->SetActive(false);
    return picker;
}

}  // namespace

TovUIFolding* BuildPalette(platform::Engine& engine, TovInput_Create* create, TovTopUI& bar) {
    // Laid out just left of the screen; shown out, it slides right into view.
    platform::GameObject* panelObject = engine.CreateObject("LeftUIFold");
    auto* panel = panelObject->AddComponent<TovUIPanel>();
    panel->Layout.left = {0, -kPanelWidth};
    panel->Layout.right = {0, 0};
    panel->Layout.top = {1, -96};
    panel->Layout.bottom = {1, -96 - 432};
    panel->SpriteName = "Card";
    panel->Color = kCard;
    panel->CornerRadius = 12;
    panel->Depth = kPanelDepth;
    panel->CatchesPointer = true;
    auto* fold = panelObject->AddComponent<TovUIFolding>();
    fold->m_FoldingDirection = eUIFlodingDirection::Horizontal;
    fold->m_SlideValue = -static_cast<int32_t>(kPanelWidth);

    auto* palette = panelObject->AddComponent<TovUIUnitSelect>();
    palette->m_InputCreate = create;
    palette->m_TopUI = &bar;
    palette->ChosenColors = kAmber;
    palette->OtherColors = kMuted;

    float top = -8;
    AddHeading(*panelObject, "UnitsHeading", "Units  (right-click: facing)", top);
    top -= 24;
    for (size_t i = 0; i < std::size(kUnits); ++i) {
        const UnitEntry& e = kUnits[i];
        TovUnitInfo unit;
        unit.UnitType = e.type;
        unit.UnitDirection = e.direction;
        unit.IsRotatable = e.rotatable;
        const float x = kPad + static_cast<float>(i % 2) * (kUnitWidth + 8);
        const float y = top - static_cast<float>(i / 2) * (kUnitHeight + 6);
        TovUIUnitSelectInfo* info = AddUnitButton(
            *panelObject, e.name, UiLayout::Anchored(UiAnchor::TopLeft, {x, y}, {kUnitWidth, kUnitHeight}), e.text, "",
            unit, true);
        palette->m_Buttons.emplace_back(&info->gameObject());
        bar.AddTooltip(info->gameObject().GetComponent<TovUIScreenButton>()->widget(), e.tooltip);
        if (!e.turns) continue;
        // The row of variations opens to the right of the palette, level with its button.
        platform::GameObject* row = Child(*panelObject, std::string(e.name) + "Variations");
        auto* rowPanel = row->AddComponent<TovUIPanel>();
        rowPanel->Layout.left = {1, 8};
        rowPanel->Layout.right = {1, 8 + 4 * 42 + 8};
        rowPanel->Layout.top = {1, y + 2};
        rowPanel->Layout.bottom = {1, y - kUnitHeight - 2};
        rowPanel->SpriteName = "Card";
        rowPanel->Color = kCardEdge;
        rowPanel->CornerRadius = 10;
        rowPanel->Depth = kPanelDepth + 5;
        rowPanel->CatchesPointer = true;
        for (int f = 0; f < 4; ++f) {
            TovUnitInfo facing = unit;
            facing.UnitDirection = kFacings[f].direction;
            TovUIUnitSelectInfo* variation = AddUnitButton(
                *row, std::string(e.name) + kFacings[f].name,
                UiLayout::Anchored(UiAnchor::TopLeft, {6 + f * 42.f, -4}, {38, kUnitHeight - 4}), "", kFacings[f].sprite,
                facing, false, kPanelDepth + 6);  // above the row's card, which would catch the pointer
            palette->m_Buttons.emplace_back(&variation->gameObject());
            bar.AddTooltip(variation->gameObject().GetComponent<TovUIScreenButton>()->widget(),
                           std::string(e.text) + " facing " + kFacings[f].name);
        }
        info->m_Variations.emplace_back(row);
        row->SetActive(false);
    }
    top -= 4 * (kUnitHeight + 6) + 6;
    // The picker opens beside the flags, below the unit buttons' variation rows.
    const float pickerTop = top;

    AddHeading(*panelObject, "FlagsHeading", "Player may", top);
    top -= 22;
    palette->MovableCheck =
        AddToggle(*panelObject, "MovableCheck", "Move", kPad, top, 80, &TovUIUnitSelect::OnClickMovableCheck, *palette);
    palette->RotatableCheck = AddToggle(*panelObject, "RotatableCheck", "Turn", kPad + 86, top, 80,
                                        &TovUIUnitSelect::OnClickRotatableCheck, *palette);
    bar.AddTooltip(palette->MovableCheck, "The player may move the next units");
    bar.AddTooltip(palette->RotatableCheck, "The player may turn the next units");
    top -= 34;

    AddHeading(*panelObject, "RaysHeading", "Ray directions", top);
    top -= 22;
    palette->RayDir1Check =
        AddToggle(*panelObject, "RayDir1Check", "Up", kPad, top, 80, &TovUIUnitSelect::OnClickRayDir1Check, *palette);
    palette->RayDir2Check = AddToggle(*panelObject, "RayDir2Check", "Left", kPad + 86, top, 80,
                                      &TovUIUnitSelect::OnClickRayDir2Check, *palette);
    top -= 30;
    palette->RayDir3Check = AddToggle(*panelObject, "RayDir3Check", "Right", kPad, top, 80,
                                      &TovUIUnitSelect::OnClickRayDir3Check, *palette);
    palette->RayDir4Check = AddToggle(*panelObject, "RayDir4Check", "Down", kPad + 86, top, 80,
                                      &TovUIUnitSelect::OnClickRayDir4Check, *palette);
    top -= 34;

    AddHeading(*panelObject, "RayColorsHeading", "Ray colours", top);
    top -= 22;
    palette->RayColor1 = AddRayColourButton(*panelObject, 0, top, &TovUIUnitSelect::OnColorPick1, *palette, bar);
    palette->RayColor2 = AddRayColourButton(*panelObject, 1, top, &TovUIUnitSelect::OnColorPick2, *palette, bar);
    palette->RayColor3 = AddRayColourButton(*panelObject, 2, top, &TovUIUnitSelect::OnColorPick3, *palette, bar);
    palette->RayColor4 = AddRayColourButton(*panelObject, 3, top, &TovUIUnitSelect::OnColorPick4, *palette, bar);

    TovUIColorPick* picker = BuildColourPicker(*panelObject, bar, pickerTop);
    picker->m_UnitSelectUI = palette;
    palette->m_ColorPickWindow = picker;

    AddFoldTab(*fold, "PaletteFoldTab", [] {
        UiLayout l = UiLayout::Stretched();
        l.left = {1, 0};
        l.right = {1, 20};
        l.top = {1, -10};
        l.bottom = {1, -74};
        return l;
    }(), ":", bar, "Fold the palette away or back");
    return fold;
}

}  // namespace content
