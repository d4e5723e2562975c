#pragma once
// TovUIPanel: a plain panel element (a sprite in the game's look) that other
// widgets are built on; shown exactly while its object is. A panel that
// catches the pointer blocks what lies below it (a backdrop behind a card).
#include <string>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/UiLayout.h"
#include "platform/UiSprite.h"
#include "ui/TovUIElement.h"

class TovUIPanel : public TovUIElement {
public:
    // The look, read when the panel's widget is made.
    platform::UiLayout Layout = platform::UiLayout::Stretched();
    std::string SpriteName;
    platform::Color Color{0, 0, 0, 0};
    float CornerRadius = -1;
    int Depth = 0;
    bool CatchesPointer = false;

    platform::Ref<platform::UiSprite> Sprite;

protected:
    platform::Ref<platform::UiWidget> CreateWidget(platform::UiRoot& ui, platform::UiWidget* parent) override;
};
