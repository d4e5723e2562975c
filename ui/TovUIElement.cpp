/*
 * Ties a widget to its component's life: widget() makes it once, on demand, and the component's
 * hooks then show, hide and destroy it.
 */
#include "ui/TovUIElement.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UiRoot.h"

platform::UiWidget* TovUIElement::widget() {
    if (!m_made) {
        // Set before CreateWidget, so a creation that yields nothing is not tried again either.
        m_made = true;
        TovUIElement* parent = ParentElement();
        // Asking the parent for its widget makes that one first, whichever element wakes first.
        m_widget = CreateWidget(engine().ui(), parent ? parent->widget() : nullptr);
        if (m_widget) m_widget->SetActive(false);  // shown by OnEnable
    }
    return m_widget.get();
}

TovUIElement* TovUIElement::ParentElement() const {
    for (platform::GameObject* object = gameObject().parent(); object; object = object->parent())
        if (auto* element = object->GetComponent<TovUIElement>()) return element;
    return nullptr;
}

void TovUIElement::Awake() {
    widget();
    OnElementAwake();
}

void TovUIElement::OnEnable() {
    if (m_widget) m_widget->SetActive(true);
}

void TovUIElement::OnDisable() {
    if (m_widget) m_widget->SetActive(false);
}

void TovUIElement::OnDestroy() {
    OnElementDestroy();
    if (m_widget) engine().ui().Destroy(m_widget);
}
