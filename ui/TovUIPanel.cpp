/*
 * Makes the panel's sprite and copies the look onto it once, so a later change of look has to be
 * set on Sprite itself.
 */
#include "ui/TovUIPanel.h"

#include "platform/GameObject.h"
#include "platform/UiRoot.h"

platform::Ref<platform::UiWidget> TovUIPanel::CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) {
    Sprite = ui.Create<platform::UiSprite>(gameObject().name, parent);
    Sprite->layout = Layout;
    Sprite->spriteName = SpriteName;
    Sprite->color = Color;
    Sprite->cornerRadius = CornerRadius;
    Sprite->depth = Depth;
    Sprite->raycastTarget = CatchesPointer;
    return Sprite;
}
