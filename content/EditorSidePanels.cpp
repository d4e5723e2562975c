// The editor's environment panel (right: camera mode, view reset, water and
// background) and status bar (bottom), each a sliding panel whose widgets
// are its children.
#include <memory>
#include <string>
#include <vector>

#include "camera/TovCamera.h"
#include "content/EditorLook.h"
#include "content/EditorTools.h"
#include "editor/TovTopUI.h"
#include "grid/TovGrid.h"
#include "editor/TovUIBottomStatus.h"
#include "editor/TovUIEnvironment.h"
#include "editor/TovUIFolding.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UiDropdown.h"
#include "platform/UiLabel.h"
#include "platform/UiRoot.h"
#include "platform/UiToggle.h"
#include "ui/TovUIControl.h"
#include "ui/TovUIPanel.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"

namespace content {
namespace {

using namespace editorlook;
using platform::UiAnchor;
using platform::UiLayout;

constexpr float kEnvWidth = 190, kPad = 10;

platform::GameObject* Child(platform::GameObject& parent, const std::string& name) {
    return parent.engine().CreateObject(name, &parent);
}

void AddText(platform::GameObject& panel, const char* name, const char* text, float top) {
    auto* label = Child(panel, name)->AddComponent<TovUIScreenLabel>();
    label->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {kPad, top}, {kEnvWidth - 2 * kPad, 20});
    label->FontSize = 15;
    label->TextColor = {0.80f, 0.82f, 0.95f, 1};
    label->Alignment = platform::TextAnchor::MiddleLeft;
    label->Depth = kPanelDepth + 1;
    label->SetText(text);
}

// A control of the panel as an element child, so it slides with the panel.
template <class W>
platform::Ref<W> AddControl(platform::GameObject& panel, const char* name, std::function<void(W&)> setUp) {
    auto* control = Child(panel, name)->AddComponent<TovUIControl>();
    auto made = std::make_shared<platform::Ref<W>>();
    control->Make = [=](platform::UiRoot& ui, platform::UiWidget* parent) {
        auto w = ui.Create<W>(name, parent);
        w->depth = kPanelDepth + 2;
        setUp(*w);
        *made = w;
        return platform::Ref<platform::UiWidget>(w.get());
    };
    (void)control->widget();
    return *made;
}

TovUIFolding* FoldingPanel(platform::Engine& engine, const char* name, UiLayout layout, eUIFlodingDirection direction,
                           int32_t slide, const char* sprite, float cornerRadius) {
    platform::GameObject* object = engine.CreateObject(name);
    auto* panel = object->AddComponent<TovUIPanel>();
    panel->Layout = layout;
    panel->SpriteName = sprite;
    panel->Color = kCard;
    panel->CornerRadius = cornerRadius;
    panel->Depth = kPanelDepth;
    panel->CatchesPointer = true;
    auto* fold = object->AddComponent<TovUIFolding>();
    fold->m_FoldingDirection = direction;
    fold->m_SlideValue = slide;
    return fold;
}

}  // namespace

void AddFoldTab(TovUIFolding& fold, const std::string& name, platform::UiLayout layout, const char* text, TovTopUI& bar,
                const char* tooltip) {
    auto* tab = fold.gameObject().engine().CreateObject(name, &fold.gameObject())->AddComponent<TovUIScreenButton>();
    tab->Layout = layout;
    tab->Text = text;
    tab->FontSize = 14;
    tab->Colors = kMuted;
    tab->CornerRadius = 6;
    tab->Depth = kPanelDepth + 1;
    tab->OnClick = [f = platform::Ref<TovUIFolding>(&fold)] {
        if (f) f->OnClick();
    };
    bar.AddTooltip(tab->widget(), tooltip);
}

TovUIFolding* BuildEnvironmentPanel(platform::Engine& engine, TovCamera* camera, TovTopUI& bar) {
    // Laid out just right of the screen; shown out, it slides left into view.
    UiLayout layout;
    layout.left = {1, 0};
    layout.right = {1, kEnvWidth};
    layout.top = {1, -96};
    layout.bottom = {1, -96 - 250};
    TovUIFolding* fold = FoldingPanel(engine, "RightUIFold", layout, eUIFlodingDirection::Horizontal,
                                      static_cast<int32_t>(kEnvWidth), "Card", 12);
    platform::GameObject& panel = fold->gameObject();
    auto* environment = panel.AddComponent<TovUIEnvironment>();
    environment->m_MainCamera = camera;
    const platform::Ref<TovUIEnvironment> self(environment);

    float top = -8;
    AddText(panel, "CameraHeading", "Camera", top);
    top -= 24;
    environment->m_CameraSelectList = AddControl<platform::UiDropdown>(panel, "CameraSelectList", [&](platform::UiDropdown& d) {
        d.layout = UiLayout::Anchored(UiAnchor::TopLeft, {kPad, top}, {kEnvWidth - 2 * kPad, 32});
        for (int m = 0; m < kCameraModeCount; ++m) d.options.push_back(CameraModeName(static_cast<eCameraMode>(m)));
        d.fontSize = 16;
        d.SetIndexWithoutNotify(camera ? static_cast<int>(camera->m_NowMode) : 0);
        d.onValueChanged.AddListener([self](int) {
            if (self) self->OnCameraSelectListValueChange();
        });
    });
    bar.AddTooltip(environment->m_CameraSelectList, "Switch the view to another camera");
    top -= 40;
    auto* reset = Child(panel, "CameraReset")->AddComponent<TovUIScreenButton>();
    reset->Layout = UiLayout::Anchored(UiAnchor::TopLeft, {kPad, top}, {kEnvWidth - 2 * kPad, 32});
    reset->Text = "Reset view";
    reset->FontSize = 16;
    reset->Colors = kViolet;
    reset->CornerRadius = 8;
    reset->Depth = kPanelDepth + 2;
    reset->OnClick = [self] {
        if (self) self->OnCameraResetButtonClicked();
    };
    bar.AddTooltip(reset->widget(), "Put this camera back where it started");
    top -= 44;
    AddText(panel, "SceneHeading", "Scene", top);
    top -= 24;
    environment->m_CheckBox_Water = AddControl<platform::UiToggle>(panel, "WaterCheck", [&](platform::UiToggle& t) {
        t.layout = UiLayout::Anchored(UiAnchor::TopLeft, {kPad, top}, {kEnvWidth - 2 * kPad, 26});
        t.text = "Water";
        t.fontSize = 15;
    });
    top -= 34;
    environment->m_BGSelectList = AddControl<platform::UiDropdown>(panel, "BGSelectList", [&](platform::UiDropdown& d) {
        d.layout = UiLayout::Anchored(UiAnchor::TopLeft, {kPad, top}, {kEnvWidth - 2 * kPad, 32});
        d.options = {"Night sky", "Plain"};
        d.fontSize = 16;
    });
    AddFoldTab(*fold, "RightUIFoldTab", [] {
        UiLayout l;
        l.left = {0, -20};
        l.right = {0, 0};
        l.top = {1, -10};
        l.bottom = {1, -74};
        return l;
    }(), ":", bar, "Fold the camera panel away or back");
    return fold;
}

TovUIFolding* BuildStatusPanel(platform::Engine& engine, TovTopUI& bar, TovGrid* grid) {
    // Laid out along the bottom edge; shown out, it slides down off the screen but for its tab.
    // Two rows: the solver's verdict on the board above the editor's hints.
    constexpr float rowHeight = 26, height = 2 * rowHeight + 6, width = 560;
    UiLayout layout;
    layout.left = {0.5f, -width / 2};
    layout.right = {0.5f, width / 2};
    layout.bottom = {0, 6};
    layout.top = {0, 6 + height};
    TovUIFolding* fold = FoldingPanel(engine, "BottomUIFold", layout, eUIFlodingDirection::Vertical,
                                      static_cast<int32_t>(height + 6), "Card", 10);
    platform::GameObject& panel = fold->gameObject();
    auto* status = panel.AddComponent<TovUIBottomStatus>();
    status->Grid = grid;
    auto label = [&](const char* name, const char* text, float x, float top, float labelWidth, platform::Color color) {
        return AddControl<platform::UiLabel>(panel, name, [&](platform::UiLabel& l) {
            l.layout = UiLayout::Anchored(UiAnchor::TopLeft, {x, top}, {labelWidth, rowHeight});
            l.text = text;
            l.fontSize = 16;
            l.bold = false;
            l.color = color;
            l.alignment = platform::TextAnchor::MiddleLeft;
        });
    };
    const platform::Color plain{0.92f, 0.93f, 0.98f, 1}, soft{0.72f, 0.74f, 0.88f, 1}, bright{1.0f, 0.86f, 0.45f, 1};
    const float top = -3, bottom = -3 - rowHeight;
    label("SolverCaption", "Solver:", 12, top, 64, soft);
    status->m_SolverVerdict = label("SolverVerdict", "", 80, top, width - 92, bright);
    bar.AddTooltip(status->m_SolverVerdict, "The fewest moves that clear the board, worked out after each edit");
    status->m_UnitCountData = label("UnitCountData", "Editor", 12, bottom, 64, soft);
    status->m_UnitData.push_back(
        label("UnitData", "Left: paint / select   Right drag: turn   Wheel: zoom", 80, bottom, 380, plain));
    status->m_TotalPrice = label("TotalPrice", "Help: keys", width - 92, bottom, 82, soft);
    AddFoldTab(*fold, "BottomUIFoldTab", UiLayout::Anchored(UiAnchor::Top, {0, 16}, {64, 16}), "...", bar,
               "Fold the status bar away or back");
    return fold;
}

}  // namespace content
