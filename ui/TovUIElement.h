#pragma once
// TovUIElement: the base of every screen component (buttons, labels, the
// curtain, dialogs, toggles). An element owns exactly one toolkit widget,
// parented to the widget of its nearest ancestor element, so a panel's
// children move, show and hide with it. The base shows the widget while the
// component is active and enabled, hides it otherwise and destroys it with
// the component; a kind only makes and configures its widget.
//
// To add a kind: derive, implement CreateWidget (make the widget under
// `parent` and set it up from the kind's fields), and put start-up work
// that needs the widget in OnElementAwake.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/UiWidget.h"

namespace platform { class UiRoot; }

class TovUIElement : public platform::Component {
public:
    // The element's widget, made on first use: by the element's own creation,
    // or earlier by a child element that needs it as its parent.
    platform::UiWidget* widget();
    // The nearest ancestor object's element, or nothing.
    TovUIElement* ParentElement() const;

    void Awake() final;
    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    // Makes the widget (hidden; the base shows it) under `parent`, which is
    // null for a top-level element.
    virtual platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) = 0;
    virtual void OnElementAwake() {}
    virtual void OnElementDestroy() {}

private:
    platform::Ref<platform::UiWidget> m_widget;
    bool m_made = false;  // made once: a widget destroyed with its parent is not made again
};
