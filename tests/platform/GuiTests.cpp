// Immediate-mode GUI and UI toolkit, driven frame by frame without a window:
// the pointer and keys go in through platform::Input exactly as a back-end
// feeds them, so these are the clicks and keystrokes the game will see.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/Gui.h"
#include "platform/GuiContext.h"
#include "platform/Input.h"
#include "platform/UiToolkit.h"

namespace platform {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

Vector2 Centre(Rect r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

// One engine's GUI: a context, its input and its toolkit root.
struct GuiRig {
    GuiContext gui;
    Input input;
    UiRoot ui;
    int width = kWidth, height = kHeight;

    // GUI coordinates (origin top-left) to the pointer's (origin bottom-left).
    void PointAt(Vector2 p) { input.MoveMouse(p.x, static_cast<float>(height) - p.y); }

    void Frame(const std::function<void()>& onGui = {}) {
        input.NewFrame();
        gui.BeginFrame(input, width, height, 1.0 / 60.0);
        if (onGui) onGui();
        ui.Draw();
        gui.EndFrame();
    }

    // A click as the back-ends deliver it: press in one frame, release in the
    // next, with a frame before it so the pointer is known. Returns what
    // `probe` reported in each frame: settle, press, release, after.
    std::vector<bool> Click(Vector2 pressAt, Vector2 releaseAt, const std::function<bool()>& probe, int button = 0) {
        std::vector<bool> seen;
        auto frame = [&] { Frame([&] { seen.push_back(probe()); }); };
        PointAt(pressAt);
        frame();
        input.PressMouseButton(button);
        frame();
        PointAt(releaseAt);
        input.ReleaseMouseButton(button);
        frame();
        frame();
        return seen;
    }
    void Click(Vector2 at, int button = 0) {
        Click(at, at, [] { return false; }, button);
    }
    void TapKey(KeyCode key) {
        input.PressKey(key);
        Frame();
        input.ReleaseKey(key);
        Frame();
    }
};

// --- immediate-mode GUI ---------------------------------------------------------------

TEST(Gui, ButtonReportsAClickOnlyInTheFrameOfTheReleaseOverIt) {
    const Rect button{100, 100, 120, 50};
    const Vector2 inside = Centre(button), outside{400, 400};
    struct Case {
        const char* name;
        Vector2 pressAt, releaseAt;
        bool enabled;
        bool clicks;
    };
    const Case cases[] = {
        {"press and release inside", inside, inside, true, true},
        {"press outside, release inside", outside, inside, true, false},
        {"press inside, release outside", inside, outside, true, false},
        {"press and release outside", outside, outside, true, false},
        {"disabled button", inside, inside, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        auto seen = rig.Click(c.pressAt, c.releaseAt, [&] {
            Gui::SetEnabled(c.enabled);
            return Gui::Button(button, "Hide");
        });
        EXPECT_EQ(seen, (std::vector<bool>{false, false, c.clicks, false}));
    }
}

TEST(Gui, ControlsInsideContainersUseTheContainersCoordinates) {
    const Rect local{10, 20, 100, 40};
    struct Case {
        const char* name;
        std::function<bool(Vector2& scroll)> draw;  // draws the button, returns its click
        Vector2 screenCentre;                       // where the button must be on the screen
    };
    const Case cases[] = {
        {"screen", [&](Vector2&) { return Gui::Button(local, "Here"); }, {60, 40}},
        {"area",
         [&](Vector2&) {
             Gui::BeginArea({300, 200, 400, 300});
             bool clicked = Gui::Button(local, "Here");
             Gui::EndArea();
             return clicked;
         },
         {360, 240}},
        {"window",
         [&](Vector2&) {
             bool clicked = false;
             Gui::Window(7, {400, 100, 500, 400}, "Files", [&](int) { clicked = Gui::Button(local, "Here"); });
             return clicked;
         },
         {460, 140}},
        {"scrolled view",
         [&](Vector2& scroll) {
             Gui::BeginScrollView({100, 100, 300, 200}, scroll, {0, 0, 280, 800});
             bool clicked = Gui::Button({10, 320, 100, 40}, "Deep");  // 300 down the content
             Gui::EndScrollView();
             return clicked;
         },
         {160, 140}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        Vector2 scroll{0, 300};
        auto seen = rig.Click(c.screenCentre, c.screenCentre, [&] { return c.draw(scroll); });
        EXPECT_EQ(seen, (std::vector<bool>{false, false, true, false}));
        EXPECT_FLOAT_EQ(scroll.y, 300);  // the view reports back the position it shows
    }
}

TEST(Gui, PointerOverGuiCountsControlsAndWindowsOfTheLastFrame) {
    GuiRig rig;
    auto onGui = [] {
        Gui::Window(1, {600, 100, 300, 200}, "Browser", [](int) { Gui::Label("inside"); });
        Gui::Button({100, 100, 100, 50}, "Go");
        Gui::BeginArea({0, 580, 1280, 140});
        Gui::Label("a log line");
        Gui::EndArea();
    };
    struct Case {
        const char* name;
        Vector2 pointer;
        bool over;
    };
    const Case cases[] = {
        {"inside the window", {700, 250}, true},
        {"on the window's title", {610, 105}, true},
        {"on the button", {150, 125}, true},
        {"on a log label", {20, 590}, false},
        {"on nothing", {400, 400}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.PointAt(c.pointer);
        rig.Frame(onGui);
        EXPECT_EQ(rig.gui.IsPointerOverGui(), c.over);
        EXPECT_EQ(rig.gui.IsPointerOverGui({c.pointer.x, kHeight - c.pointer.y}), c.over);
    }
}

TEST(Gui, LayoutStacksInAreasAndFlexibleRoomPushesTheRestToTheFarEdge) {
    GuiRig rig;
    Rect first, second, right, bottomRow, view;
    Vector2 scroll;
    auto onGui = [&] {
        Gui::BeginArea({0, 580, 600, 140});
        first = Gui::GetLayoutRect("line one", GuiStyle::Label());
        second = Gui::GetLayoutRect("line two", GuiStyle::Label());
        Gui::BeginHorizontal();
        GuiStyle fixed = GuiStyle::Button();
        fixed.fixedWidth = 100;
        Gui::GetLayoutRect("left", fixed);
        Gui::FlexibleSpace();
        fixed.fixedWidth = 50;
        right = Gui::GetLayoutRect("right", fixed);
        Gui::EndHorizontal();
        Gui::EndArea();

        Gui::Window(2, {400, 10, 700, 500}, "Choose file to open", [&](int) {
            Gui::BeginHorizontal();
            Gui::Button("home");
            Gui::EndHorizontal();
            Gui::BeginScrollView(scroll, true);
            view = Gui::GetLayoutRect("row", GuiStyle::ListItem());
            Gui::EndScrollView();
            Gui::BeginHorizontal();
            GuiStyle tall = GuiStyle::Button();
            tall.fixedHeight = 30;
            bottomRow = Gui::GetLayoutRect("Cancel", tall);
            Gui::EndHorizontal();
        });
    };
    rig.Frame(onGui);
    rig.Frame(onGui);  // flexible room is shared out from the previous frame's measure

    EXPECT_FLOAT_EQ(first.x, 0);
    EXPECT_FLOAT_EQ(first.width, 600);
    EXPECT_GE(second.y, first.yMax());
    EXPECT_NEAR(right.xMax(), 600, 0.5f);
    EXPECT_NEAR(bottomRow.yMax(), 500 - 8, 0.5f);  // window height less its padding
    EXPECT_GT(view.width, 500);                     // list rows span the scroll view
}

TEST(Gui, CurrentEventCountsADoubleClick) {
    GuiRig rig;
    std::vector<int> counts;
    auto record = [&] {
        GuiEvent e = Gui::CurrentEvent();
        if (e.type == GuiEventType::MouseDown) counts.push_back(e.clickCount);
    };
    rig.PointAt({200, 200});
    for (int click = 0; click < 2; ++click) {
        rig.input.PressMouseButton(0);
        rig.Frame(record);
        rig.input.ReleaseMouseButton(0);
        rig.Frame(record);
    }
    EXPECT_EQ(counts, (std::vector<int>{1, 2}));
}

TEST(Gui, TwoContextsKeepTheirOwnPointers) {
    GuiRig a, b;
    const Rect button{100, 100, 120, 50};
    int clicksA = 0, clicksB = 0;
    auto guiA = [&] { clicksA += Gui::Button(button, "A"); };
    auto guiB = [&] { clicksB += Gui::Button(button, "B"); };
    a.PointAt(Centre(button));
    b.PointAt({900, 600});
    a.Frame(guiA);
    b.Frame(guiB);
    a.input.PressMouseButton(0);
    a.Frame(guiA);
    b.Frame(guiB);
    a.input.ReleaseMouseButton(0);
    b.input.PressMouseButton(0);  // B's press is nowhere near its button
    a.Frame(guiA);
    b.Frame(guiB);
    EXPECT_EQ(clicksA, 1);
    EXPECT_EQ(clicksB, 0);
}

TEST(Gui, BadRectanglesAndFrameArgumentsAreHarmless) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GuiContext gui;
    Input input;
    input.MoveMouse(nan, inf);
    input.NewFrame();
    gui.BeginFrame(input, 0, -5, std::numeric_limits<double>::quiet_NaN());
    Vector2 scroll{nan, -3};
    EXPECT_FALSE(Gui::Button({nan, 0, 10, 10}, "nan"));
    EXPECT_FALSE(Gui::Button({0, 0, -10, 10}, "negative"));
    EXPECT_FALSE(Gui::Button({0, 0, 0, 0}, "empty"));
    std::string text = "x";
    EXPECT_FALSE(Gui::TextField({0, 0, inf, 20}, text));
    Gui::BeginScrollView({0, 0, -1, -1}, scroll, {nan, nan, nan, nan});
    Gui::Label("inside");
    Gui::EndScrollView();
    Gui::Window(3, {0, 0, nan, 100}, "t", [](int) {});
    Gui::SetFontSize(nan);
    EXPECT_GT(Gui::FontSize(), 0);
    gui.EndFrame();
    EXPECT_FALSE(gui.IsPointerOverGui());
}

TEST(GuiDeathTest, CallsOutsideTheGuiPassAreReported) {
    EXPECT_DEBUG_DEATH(
        {
            bool clicked = Gui::Button({0, 0, 10, 10}, "x");
            EXPECT_FALSE(clicked);
        },
        "outside the GUI pass");
    UiRoot ui;
    EXPECT_DEBUG_DEATH(ui.Draw(), "outside the GUI pass");
}

// --- UI toolkit -----------------------------------------------------------------------

TEST(UiToolkit, AnchoredLayoutsFollowTheScreenAndTheirParents) {
    UiRoot ui;
    auto corner = ui.Create<UiSprite>("corner");
    corner->layout = UiLayout::Anchored(UiAnchor::TopRight, {-20, -20}, {80, 80});
    auto centred = ui.Create<UiSprite>("centred");
    centred->layout = UiLayout::Centered({0, 0}, {400, 300});
    auto child = ui.Create<UiSprite>("child", centred.get());
    child->layout = UiLayout::Anchored(UiAnchor::BottomLeft, {0, 0}, {50, 50});
    auto panel = ui.Create<UiSprite>("panel");
    panel->layout = UiLayout::Stretched(0, 0, 0, 0);
    panel->layout.bottom = {1, -120};
    panel->layout.top = {1, -40};

    struct Case {
        const char* name;
        UiWidget* widget;
        int screenWidth, screenHeight;
        std::function<void()> change;
        Rect expected;
    };
    const Case cases[] = {
        {"corner at 720p", corner.get(), 1280, 720, {}, {1180, 20, 80, 80}},
        {"corner at 1080p scales by 1.5", corner.get(), 1920, 1080, {}, {1770, 30, 120, 120}},
        {"centred panel", centred.get(), 1280, 720, {}, {440, 210, 400, 300}},
        {"child in its parent's corner", child.get(), 1280, 720, {}, {440, 460, 50, 50}},
        {"top strip", panel.get(), 1280, 720, {}, {0, 40, 1280, 80}},
        {"top strip slid down by 200", panel.get(), 1280, 720, [&] { panel->layout.Move({0, -200}); }, {0, 240, 1280, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.SetScreenSize(c.screenWidth, c.screenHeight);
        if (c.change) c.change();
        EXPECT_EQ(c.widget->screenRect(), c.expected);
    }
}

// A toolkit button at (100, 100, 200, 80) in GUI pixels.
Ref<UiButton> MakeButton(UiRoot& ui, UiWidget* parent = nullptr) {
    auto button = ui.Create<UiButton>("button", parent);
    button->layout = UiLayout::Anchored(UiAnchor::TopLeft, {100, -100}, {200, 80});
    button->text = "Menu";
    return button;
}

TEST(UiToolkit, ButtonListenersRunOncePerClickOnlyWhenTheButtonCanTakeIt) {
    const Vector2 onButton{200, 140};
    struct Case {
        const char* name;
        std::function<void(GuiRig&, UiButton&)> setUp;
        std::function<void()> onGui;
        int expectedClicks;
    };
    const Case cases[] = {
        {"plain button", {}, {}, 1},
        {"not interactable", [](GuiRig&, UiButton& b) { b.interactable = false; }, {}, 0},
        {"inactive", [](GuiRig&, UiButton& b) { b.SetActive(false); }, {}, 0},
        {"inside an inactive panel",
         [](GuiRig& rig, UiButton& b) {
             auto panel = rig.ui.Create<UiWidget>("panel");
             b.SetParent(panel.get());
             panel->SetActive(false);
         },
         {}, 0},
        {"covered by a sprite above it",
         [](GuiRig& rig, UiButton&) {
             auto curtain = rig.ui.Create<UiSprite>("curtain");
             curtain->spriteName = "Fill";
             curtain->depth = 10;
         },
         {}, 0},
        {"under a label (labels let the pointer through)",
         [](GuiRig& rig, UiButton&) {
             auto label = rig.ui.Create<UiLabel>("label");
             label->depth = 10;
         },
         {}, 1},
        {"under an immediate-mode box", {}, [] { Gui::Box({150, 120, 100, 40}, "debug"); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        auto button = MakeButton(rig.ui);
        int clicks = 0;
        button->onClick.AddListener([&] { ++clicks; });
        if (c.setUp) c.setUp(rig, *button);
        auto onGui = [&] {
            if (c.onGui) c.onGui();
            return false;
        };
        rig.Click(onButton, onButton, onGui);
        rig.Click(onButton, onButton, onGui);
        EXPECT_EQ(clicks, 2 * c.expectedClicks);
    }
}

TEST(UiToolkit, ClicksNeedPressAndReleaseOnTheSameButtonAndReportTheMouseButton) {
    GuiRig rig;
    auto button = MakeButton(rig.ui);
    int leftClicks = 0;
    std::vector<int> buttons;
    button->onClick.AddListener([&] { ++leftClicks; });
    button->onPointerClick.AddListener([&](int b) { buttons.push_back(b); });
    rig.Click({200, 140}, {600, 500}, [] { return false; });  // dragged off
    rig.Click({200, 140}, 1);                                   // right button
    EXPECT_EQ(leftClicks, 0);
    EXPECT_EQ(buttons, (std::vector<int>{1}));
}

TEST(UiToolkit, HandlesReadEmptyOnceTheirWidgetOrItsParentIsDestroyed) {
    GuiRig rig;
    auto panel = rig.ui.Create<UiSprite>("panel");
    auto button = MakeButton(rig.ui, panel.get());
    auto label = rig.ui.Create<UiLabel>("caption", button.get());
    auto other = rig.ui.Create<UiLabel>("other");
    // A button that removes its own panel while its listener runs.
    int clicks = 0;
    button->onClick.AddListener([&] {
        ++clicks;
        rig.ui.Destroy(panel);
    });
    button->onClick.AddListener([&] { ++clicks; });  // later listeners still run
    rig.Click({200, 140});
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(panel);
    EXPECT_FALSE(button);
    EXPECT_FALSE(label);
    EXPECT_TRUE(other);
    EXPECT_EQ(rig.ui.widgetCount(), 1);
    rig.Frame();  // and drawing goes on without them
}

TEST(UiToolkit, PointerOverWidgetSeesOnlyActiveWidgetsThatCatchThePointer) {
    UiRoot ui;
    auto sprite = ui.Create<UiSprite>("sprite");
    sprite->layout = UiLayout::Anchored(UiAnchor::BottomLeft, {0, 0}, {100, 100});
    auto label = ui.Create<UiLabel>("label");
    label->layout = UiLayout::Anchored(UiAnchor::BottomLeft, {200, 0}, {100, 100});
    auto hidden = ui.Create<UiSprite>("hidden");
    hidden->layout = UiLayout::Anchored(UiAnchor::BottomLeft, {400, 0}, {100, 100});
    hidden->SetActive(false);
    struct Case {
        const char* name;
        Vector2 screenPoint;  // origin bottom-left, as Input reports it
        bool over;
    };
    const Case cases[] = {
        {"sprite", {50, 50}, true},
        {"label", {250, 50}, false},
        {"hidden sprite", {450, 50}, false},
        {"empty screen", {800, 500}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui.IsPointerOverWidget(c.screenPoint), c.over);
    }
    EXPECT_EQ(ui.RaycastAt({50, 50}).get(), sprite.get());
}

TEST(UiToolkit, ToggleFlipsOnClickAndReportsEveryChange) {
    GuiRig rig;
    auto toggle = rig.ui.Create<UiToggle>("movable");
    toggle->layout = UiLayout::Anchored(UiAnchor::TopLeft, {100, -100}, {200, 40});
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    rig.Click({150, 120});
    toggle->SetIsOn(true);  // no change, no report
    toggle->SetIsOn(false);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle->isOn());
}

TEST(UiToolkit, TextFieldTakesTypedTextAndSubmitsOnEnter) {
    struct Case {
        const char* name;
        UiContentType type;
        int limit;
        std::string typed;
        std::string expected;
    };
    const Case cases[] = {
        {"free text", UiContentType::Standard, 0, "Stage_9", "Stage_9"},
        {"digits only", UiContentType::Integer, 0, "4x2", "42"},
        {"character limit", UiContentType::Standard, 3, "abcdef", "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuiRig rig;
        auto field = rig.ui.Create<UiTextField>("size");
        field->layout = UiLayout::Anchored(UiAnchor::TopLeft, {100, -100}, {200, 40});
        field->contentType = c.type;
        field->characterLimit = c.limit;
        std::vector<std::string> submitted;
        field->onSubmit.AddListener([&](const std::string& text) { submitted.push_back(text); });
        rig.Click({150, 120});
        EXPECT_TRUE(field->isFocused());
        EXPECT_TRUE(rig.gui.WantsTextInput());
        rig.input.TypeText(c.typed);
        rig.Frame();
        EXPECT_EQ(field->text, c.expected);
        EXPECT_TRUE(submitted.empty());
        rig.TapKey(KeyCode::Return);
        EXPECT_EQ(submitted, (std::vector<std::string>{c.expected}));
        EXPECT_FALSE(field->isFocused());
    }
}

TEST(UiToolkit, DropdownChoosesAClickedOptionAndCloseOnAClickElsewhere) {
    GuiRig rig;
    auto list = rig.ui.Create<UiDropdown>("camera");
    list->layout = UiLayout::Anchored(UiAnchor::TopLeft, {100, -100}, {200, 40});
    list->options = {"Perspective", "Top", "InGameIso", "Quarter"};
    auto below = MakeButton(rig.ui);
    below->layout = UiLayout::Anchored(UiAnchor::TopLeft, {600, -400}, {200, 80});
    std::vector<int> changes;
    int buttonClicks = 0;
    list->onValueChanged.AddListener([&](int i) { changes.push_back(i); });
    below->onClick.AddListener([&] { ++buttonClicks; });

    rig.Click({150, 120});
    ASSERT_TRUE(list->isOpen());
    EXPECT_TRUE(rig.ui.IsPointerOverWidget({1000, 700}));  // an open list catches the pointer everywhere
    rig.Click(Centre(list->OptionRect(2)));
    EXPECT_EQ(list->value(), "InGameIso");
    EXPECT_EQ(changes, (std::vector<int>{2}));
    EXPECT_FALSE(list->isOpen());

    rig.Click({150, 120});
    ASSERT_TRUE(list->isOpen());
    rig.Click({700, 440});  // on the button: only closes the list
    EXPECT_FALSE(list->isOpen());
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_EQ(list->value(), "InGameIso");
    EXPECT_FALSE(list->SetValue("Sideways"));
    EXPECT_TRUE(list->SetValue("Top"));
    EXPECT_EQ(changes, (std::vector<int>{2, 1}));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

// A context makes its ImGui state on first use (the fonts are rasterised
// meanwhile): one never used answers and goes quietly, and contexts made in
// any order each draw their own pass.
TEST(Gui, AContextIsMadeOnFirstUseAndOneNeverUsedGoesQuietly) {
    {
        GuiContext unused;
        EXPECT_FALSE(unused.WantsTextInput());
        EXPECT_FALSE(unused.InFrame());
    }
    GuiRig first, second;
    int clicks = 0;
    MakeButton(second.ui)->onClick.AddListener([&] { ++clicks; });
    second.Click({200, 140});
    first.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(first.gui.InFrame());
}

}  // namespace
}  // namespace platform
