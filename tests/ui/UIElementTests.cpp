// The UI element base: one widget per element, parented to the nearest
// ancestor element's widget, shown, hidden and destroyed with its component.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/UiRoot.h"
#include "platform/headless/HeadlessHost.h"
#include "ui/TovFadeOut.h"
#include "ui/TovUIExitMenu.h"
#include "ui/TovUIOnOffButton.h"
#include "ui/TovUIScreenButton.h"
#include "ui/TovUIScreenLabel.h"

namespace {

using platform::UiLayout;

// Checks the widget tree that UI elements build against the object tree they sit on, in a headless
// engine with no scene loaded. MakePanel supplies the panel-and-button pair for the first three
// tests, and the last one builds a dialog with a toggle and a curtain. The tests change layout,
// enabled state or activity and read the outcome from the widgets at once, while destruction is
// read only after a host step. Each test gets its own host, so widget counts carry nothing over
// from another test.
class UIElement : public ::testing::Test {
protected:
    platform::Engine& engine() { return host.engine(); }
    platform::HeadlessHost host;
};

// A panel (a label's panel) with a button under it, on an object between
// them that carries no element.
struct Panel {
    TovUIScreenLabel* panel;
    TovUIScreenButton* button;
};

// childComponentFirst picks which component is added first, because the button may exist before
// the element it must hang under. The order of the objects is the same either way.
Panel MakePanel(platform::Engine& e, bool childComponentFirst) {
    e.BeginBatch();
    platform::GameObject* panelObject = e.CreateObject("Panel");
    // Carries no element on purpose: the search for the button's parent element has to pass over
    // it to reach the panel.
    platform::GameObject* between = e.CreateObject("Between", panelObject);
    platform::GameObject* buttonObject = e.CreateObject("Button", between);
    TovUIScreenButton* button = nullptr;
    if (childComponentFirst) button = buttonObject->AddComponent<TovUIScreenButton>();
    auto* panel = panelObject->AddComponent<TovUIScreenLabel>();
    if (!childComponentFirst) button = buttonObject->AddComponent<TovUIScreenButton>();
    // Both layouts are set before the batch ends. Offsets count from the parent's top left corner
    // with y pointing up, so -100 means 100 down.
    panel->Layout = UiLayout::Anchored(platform::UiAnchor::TopLeft, {100, -100}, {400, 300});
    button->Layout = UiLayout::Anchored(platform::UiAnchor::TopLeft, {10, -10}, {80, 40});
    e.EndBatch();
    return {panel, button};
}

TEST_F(UIElement, AChildsWidgetHangsUnderTheNearestAncestorElementWhateverTheCreationOrder) {
    for (bool childFirst : {false, true}) {
        SCOPED_TRACE(childFirst ? "child component added first" : "panel component added first");
        Panel p = MakePanel(engine(), childFirst);
        ASSERT_TRUE(p.panel->widget() && p.button->widget());
        EXPECT_EQ(p.button->widget()->parent(), p.panel->widget());
        EXPECT_EQ(p.button->Button.get(), p.button->widget());
        EXPECT_EQ(p.panel->ParentElement(), nullptr);
        EXPECT_EQ(p.button->ParentElement(), p.panel);
        EXPECT_EQ(p.panel->widget()->parent(), nullptr);
        // Both rounds share one engine, so the first pair is destroyed and the step run before the
        // second is built.
        engine().Destroy(&p.panel->gameObject());
        host.Step();
    }
}

// At 1280 by 720 a layout unit comes out as one pixel, which the exact numbers rely on: the
// panel's 100 plus the button's 10 gives 110 on both axes.
TEST_F(UIElement, ChildrenMoveShowAndHideWithTheirPanel) {
    Panel p = MakePanel(engine(), false);
    engine().ui().SetScreenSize(1280, 720);
    const platform::Rect before = p.button->Button->screenRect();
    EXPECT_FLOAT_EQ(before.x, 110);
    EXPECT_FLOAT_EQ(before.y, 110);
    // Move adds to the panel's offset instead of replacing it: x becomes 100 + 200 + 10 = 310, and
    // y 100 + 50 + 10 = 160 down.
    p.panel->widget()->layout.Move({200, -50});
    const platform::Rect after = p.button->Button->screenRect();
    EXPECT_FLOAT_EQ(after.x, 310);
    EXPECT_FLOAT_EQ(after.y, 160);

    EXPECT_TRUE(p.button->Button->activeInHierarchy());
    p.panel->SetEnabled(false);  // the panel's component alone: its widget hides, and the children with it
    EXPECT_FALSE(p.panel->widget()->activeSelf());
    EXPECT_FALSE(p.button->Button->activeInHierarchy());
    p.panel->SetEnabled(true);
    EXPECT_TRUE(p.button->Button->activeInHierarchy());
    // Switching off the object reaches further than disabling the component: the button's own
    // widget turns inactive too, not just hidden through its parent.
    p.panel->gameObject().SetActive(false);
    EXPECT_FALSE(p.button->Button->activeSelf());
    p.panel->gameObject().SetActive(true);
    EXPECT_TRUE(p.button->Button->activeInHierarchy());
}

TEST_F(UIElement, DestroyingAnElementRemovesItsWidgetAndItsChildrensWidgets) {
    Panel p = MakePanel(engine(), false);
    const int widgets = engine().ui().widgetCount();
    // A Ref reads as false once its widget is destroyed, which a raw pointer could not show.
    platform::Ref<platform::UiWidget> child(p.button->widget());
    EXPECT_GT(widgets, 0);
    engine().Destroy(&p.button->gameObject());
    host.Step();
    EXPECT_FALSE(child);
    // Exactly one widget less: removing the button must leave its panel alone.
    EXPECT_EQ(engine().ui().widgetCount(), widgets - 1);
    platform::Ref<platform::UiWidget> panel(p.panel->widget());
    engine().Destroy(&p.panel->gameObject());
    host.Step();
    EXPECT_FALSE(panel);
    EXPECT_EQ(engine().ui().widgetCount(), 0);
}

TEST_F(UIElement, EveryScreenKindMakesOneWidgetThatFollowsItsObject) {
    platform::Engine& e = engine();
    e.BeginBatch();
    platform::GameObject* dialogObject = e.CreateObject("Dialog");
    auto* dialog = dialogObject->AddComponent<TovUIExitMenu>();
    auto* toggle = e.CreateObject("Toggle", dialogObject)->AddComponent<TovUIOnOffButton>();
    auto* on = e.CreateObject("On", &toggle->gameObject())->AddComponent<TovUIScreenButton>();
    auto* off = e.CreateObject("Off", &toggle->gameObject())->AddComponent<TovUIScreenButton>();
    // The toggle gets both pieces before the batch ends, since the checks below follow with no
    // host step between.
    toggle->OnButton = &on->gameObject();
    toggle->OffButton = &off->gameObject();
    auto* curtain = e.CreateObject("Curtain", dialogObject)->AddComponent<TovFadeOut>();
    e.EndBatch();

    EXPECT_EQ(toggle->widget()->parent(), dialog->widget());
    EXPECT_EQ(on->widget()->parent(), toggle->widget());
    EXPECT_EQ(curtain->widget(), curtain->BlackCurtain.get());
    EXPECT_EQ(curtain->widget()->parent(), dialog->widget());
    // The toggle shows the piece of its state.
    EXPECT_TRUE(on->Button->activeInHierarchy());
    EXPECT_FALSE(off->gameObject().activeInHierarchy());
    // The hidden piece may have no widget at all, so a null Button also counts as not shown.
    EXPECT_FALSE(off->Button && off->Button->activeInHierarchy());

    dialog->ToggleOnOff();
    EXPECT_FALSE(dialog->IsActive());
    // The off piece is left out of both lists, because the toggle keeps it hidden even while the
    // dialog is shown.
    for (TovUIElement* element : std::initializer_list<TovUIElement*>{dialog, toggle, on, curtain})
        EXPECT_FALSE(element->widget()->activeInHierarchy()) << element->gameObject().name;
    dialog->ToggleOnOff();
    for (TovUIElement* element : std::initializer_list<TovUIElement*>{dialog, toggle, on, curtain})
        EXPECT_TRUE(element->widget()->activeInHierarchy()) << element->gameObject().name;
}

}  // namespace
