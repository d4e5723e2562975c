// The command bar: the editor's top panel. Two rows of buttons (editing on
// the first with the block-size fields, files and view on the second), a
// fold tab hanging below it and the help card under it.
#include <string>
#include <vector>

#include "content/EditorLook.h"
#include "content/EditorTools.h"
#include "editor/TovTopUI.h"
#include "editor/TovUIFolding.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UiLabel.h"
#include "platform/UiRoot.h"
#include "platform/UiTextField.h"
#include "ui/TovUIControl.h"
#include "ui/TovUIPanel.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"

namespace content {
namespace {

using namespace editorlook;
using platform::UiAnchor;
using platform::UiLayout;

constexpr float kBarHeight = 86;
constexpr float kButtonWidth = 82, kButtonHeight = 34, kGap = 4, kMargin = 8;
constexpr float kRowTop[2] = {-6, -46};

struct Command {
    const char* name;
    const char* text;
    const char* tooltip;
    const platform::UiStateColors* colors;
    void (TovTopUI::*run)();
};

TovUIScreenButton* AddBarButton(platform::GameObject& panel, TovTopUI& bar, const Command& command, float x, int row) {
    auto* button = panel.engine().CreateObject(command.name, &panel)->AddComponent<TovUIScreenButton>();
    button->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {x, kRowTop[row]}, {kButtonWidth, kButtonHeight});
    button->Text = command.text;
    button->FontSize = 17;
    button->Colors = *command.colors;
    button->CornerRadius = 8;
    button->Depth = kPanelDepth + 1;
    button->OnClick = [self = platform::Ref<TovTopUI>(&bar), run = command.run] {
        if (self) (self.get()->*run)();
    };
    return button;
}

platform::Ref<platform::UiTextField> AddSizeField(platform::GameObject& panel, const char* name, float x,
                                                  TovTopUI& bar) {
    auto* control = panel.engine().CreateObject(name, &panel)->AddComponent<TovUIControl>();
    auto field = std::make_shared<platform::Ref<platform::UiTextField>>();
    control->Make = [field, x, self = platform::Ref<TovTopUI>(&bar)](platform::UiRoot& ui, platform::UiWidget* parent) {
        auto f = ui.Create<platform::UiTextField>("SizeField", parent);
        f->layout = UiLayout::Anchored(UiAnchor::TopLeft, {x, kRowTop[0]}, {40, kButtonHeight});
        f->text = "1";
        f->fontSize = 18;
        f->characterLimit = 3;
        f->contentType = platform::UiContentType::Integer;
        f->depth = kPanelDepth + 1;
        f->onSubmit.AddListener([self](const std::string&) {
            if (self) self->OnSubmitCreateSize();
        });
        *field = f;
        return platform::Ref<platform::UiWidget>(f.get());
    };
    (void)control->widget();
    return *field;
}

void AddBarLabel(platform::GameObject& panel, const char* name, const char* text, float x, float width) {
    auto* label = panel.engine().CreateObject(name, &panel)->AddComponent<TovUIScreenLabel>();
    label->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {x, kRowTop[0]}, {width, kButtonHeight});
    label->FontSize = 16;
    label->Depth = kPanelDepth + 1;
    label->SetText(text);
}

// The help card: every command's shortcut, shown and hidden by the bar's Help button.
platform::GameObject* BuildHelpLayer(platform::GameObject& panel) {
    platform::GameObject* object = panel.engine().CreateObject("HelpLayer", &panel);
    auto* label = object->AddComponent<TovUIScreenLabel>();
    label->Layout = UiLayout::Anchored(UiAnchor::Bottom, {0, -340}, {720, 320});
    label->PanelColor = kCard;
    label->PanelSprite = "Card";
    label->CornerRadius = 14;
    label->Depth = kPanelDepth + 20;
    label->FontSize = 18;
    label->Alignment = platform::TextAnchor::UpperLeft;
    label->TextLayout = UiLayout::Stretched(24, 24, 16, 16);
    label->SetText(
        "Editor keys\n"
        "Left button on the board: paint (Create) or select, drag for a rectangle (Select)\n"
        "Right button drag: turn the view    Wheel: zoom    W A S D Q E: fly\n"
        "Delete: delete the selection    R: turn it\n"
        "X / Ctrl+X: cut    C / Ctrl+C: copy    V / Ctrl+V: paste at the pointer\n"
        "Ctrl+Z: undo    Ctrl+Y: redo\n"
        "Right-click a palette button: its variations\n"
        "Help: show or hide this card");
    object->SetActive(false);
    return object;
}

}  // namespace

TovUIFolding* BuildCommandBar(platform::Engine& engine, TovTopUI& bar) {
    // Laid out just above the screen; shown out, it slides down into view.
    platform::GameObject* panelObject = engine.CreateObject("TopUIFold");
    auto* panel = panelObject->AddComponent<TovUIPanel>();
    panel->Layout.left = {0, 0};
    panel->Layout.right = {1, 0};
    panel->Layout.bottom = {1, 0};
    panel->Layout.top = {1, kBarHeight};
    panel->SpriteName = "Fill";
    panel->Color = kCard;
    panel->CornerRadius = 0;
    panel->Depth = kPanelDepth;
    panel->CatchesPointer = true;
    auto* fold = panelObject->AddComponent<TovUIFolding>();
    fold->m_FoldingDirection = eUIFlodingDirection::Vertical;
    fold->m_SlideValue = static_cast<int32_t>(kBarHeight);

    const Command row1[] = {
        {"CreateMode", "Create", "Create mode: paint units on the board", &kGreen, &TovTopUI::CreateMode},
        {"SelectMode", "Select", "Select mode: click or drag to select units", &kGreen, &TovTopUI::SelectMode},
    };
    const Command row1b[] = {
        {"Delete", "Delete", "Delete the selection (Delete)", &kRed, &TovTopUI::DeleteSelectedObject},
        {"Cut", "Cut", "Cut the selection (X or Ctrl+X)", &kBlue, &TovTopUI::CutSelectedObject},
        {"Copy", "Copy", "Copy the selection (C or Ctrl+C)", &kBlue, &TovTopUI::CopySelectedObject},
        {"Paste", "Paste", "Paste at the pointer's cell (V or Ctrl+V)", &kBlue, &TovTopUI::PasteSelectedObject},
        {"Turn", "Turn", "Turn the selection (R)", &kBlue, &TovTopUI::RotateSelectedObject},
        {"Undo", "Undo", "Undo (Ctrl+Z)", &kViolet, &TovTopUI::Undo},
        {"Redo", "Redo", "Redo (Ctrl+Y)", &kViolet, &TovTopUI::Redo},
        {"Grid", "Grid", "Show or hide the grid", &kMuted, &TovTopUI::ToggleGridShow},
        {"Help", "Help", "Show or hide the list of keys", &kMuted, &TovTopUI::ToggleHelpLayer},
    };
    const Command row2[] = {
        {"NewFile", "New", "Empty the board", &kRed, &TovTopUI::NewFile},
        {"Open", "Open", "Open a stage file", &kAmber, &TovTopUI::LoadDataFromFile},
        {"Save", "Save", "Save the stage under a name", &kAmber, &TovTopUI::SaveDataToFile},
        {"QuickSave", "Quick save", "Save over the stage file last opened", &kAmber, &TovTopUI::SaveDataToFile_Force},
        {"OpenOld", "Open old", "Open a stage file of the older format", &kMuted, &TovTopUI::LoadDataFromFile_Old},
        {"ConvertAll", "Convert", "Renumber the colours of shipped stages 1 to 74 in place", &kMuted,
         &TovTopUI::ConvertData_OldToNew2},
        {"ShiftLeft", "Shift left", "Move every unit one cell left", &kBlue, &TovTopUI::ShiftAllUnitToLeft},
        {"ShiftRight", "Shift right", "Move every unit one cell right", &kBlue, &TovTopUI::ShiftAllUnitToRight},
        {"ShiftUp", "Shift up", "Move every unit one cell up", &kBlue, &TovTopUI::ShiftAllUnitToUp},
        {"ShiftDown", "Shift down", "Move every unit one cell down", &kBlue, &TovTopUI::ShiftAllUnitToDown},
        {"ZoomIn", "Zoom in", "Move the view closer", &kViolet, &TovTopUI::ZoomIn},
        {"ZoomOut", "Zoom out", "Move the view back", &kViolet, &TovTopUI::ZoomOut},
        {"SetInGameCamera", "Use view", "Store this view as the stage's in-game camera", &kGreen,
         &TovTopUI::SetInGameCamera},
    };
    auto place = [&](const Command& c, float& x, int row) {
        TovUIScreenButton* button = AddBarButton(*panelObject, bar, c, x, row);
        bar.AddTooltip(button->widget(), c.tooltip);
        x += kButtonWidth + kGap;
    };
    float x = kMargin;
    for (const Command& c : row1) place(c, x, 0);
    bar.ModeOnColors = kGreen;
    bar.ModeOffColors = kMuted;
    if (auto* b = engine.ui().Find("CreateMode").get()) bar.m_CreateModeButton = static_cast<platform::UiButton*>(b);
    if (auto* b = engine.ui().Find("SelectMode").get()) bar.m_SelectModeButton = static_cast<platform::UiButton*>(b);
    AddBarLabel(*panelObject, "SizeLabel", "Size", x, 40);
    x += 42;
    bar.m_CreateSizeX = AddSizeField(*panelObject, "CreateSizeX", x, bar);
    AddBarLabel(*panelObject, "SizeTimes", "x", x + 40, 16);
    bar.m_CreateSizeY = AddSizeField(*panelObject, "CreateSizeY", x + 56, bar);
    bar.AddTooltip(bar.m_CreateSizeX, "Block width for spreads and colourable blocks (Enter to take it)");
    bar.AddTooltip(bar.m_CreateSizeY, "Block height for spreads and colourable blocks (Enter to take it)");
    x += 104;
    for (const Command& c : row1b) place(c, x, 0);
    x = kMargin;
    for (const Command& c : row2) place(c, x, 1);

    // The fold tab hangs under the bar, so it stays on screen when the bar is folded away.
    AddFoldTab(*fold, "FoldTab", UiLayout::Anchored(UiAnchor::Bottom, {0, -20}, {64, 20}), "...", bar,
               "Fold the command bar away or back");

    bar.m_HelpLayer = BuildHelpLayer(*panelObject);
    return fold;
}

}  // namespace content
