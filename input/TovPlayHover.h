#pragma once
// TovPlayHover: in play, lights the block under the pointer when a tap there
// would pick it up, turn it or swap it with the held block, and shows the
// hand pointer over it; fixed blocks that a tap leaves alone, empty floor,
// the held block itself and anything while input is blocked or the pointer
// is over the menus stay unlit with the arrow. Which blocks answer a tap is
// the play handler's (TovInput_InGame::TapWouldMove, the rules core's
// reading), never a second copy of the rules. Sits on the input object,
// beside the mode switch and the handlers.
#include "platform/Component.h"
#include "platform/Ref.h"

class TovInput_InGame;
class TovUnit;
class TovUserInput;

class TovPlayHover : public platform::Component {
public:
    platform::Ref<TovUserInput> UserInput;       // looked up on the same object
    platform::Ref<TovInput_InGame> InputInGame;  // looked up on the same object

    void Awake() override;
    void Update() override;
    void OnDisable() override { Show(nullptr); }
    void OnDestroy() override { Show(nullptr); }

    // The block lit now (none when nothing is).
    TovUnit* HoveredUnit() const { return m_hovered.get(); }
    // The block a tap at the pointer would move now, if any.
    TovUnit* TouchableUnitAtPointer() const;

private:
    void Show(TovUnit* unit);
    platform::Ref<TovUnit> m_hovered;
};
