#pragma once
// What a block shows while the player points at it or taps it in vain. Both
// read the unit's animator (the play input sets the parameters through
// TovUnitAnimator) and move only the "Feedback" pivot between the unit's root
// and its "Visual" child: the hover lifts it a little, the refusal shakes it.
// Each eases to a resting value and then writes nothing, so a board the
// player only looks at stays an idle board.
//
// UnitFeedback is the one component on a unit's root that does all of a
// block's play feedback, each job in a class of its own: the select hover
// and swap hop (UnitMotion), the hover glow, the refusal shake, the turn
// ring and the turn swing (UnitTurnMarks.h). One component instead of five
// keeps a board of thousands of blocks light to make and to tear down.

#include "content/UnitAnimations.h"
#include "content/UnitTurnMarks.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

namespace content {

// "Hover" (bool): a bright frame on the floor round the block and a small lift.
class HoverGlow {
public:
    static constexpr float kSeconds = 0.1f;  // to light up fully, or to go out
    static constexpr float kLift = 0.08f;

    platform::Ref<platform::Animator> animator;  // the object's own, when left empty
    platform::Ref<platform::GameObject> pivot;   // lifted
    platform::Ref<platform::GameObject> frame;   // shown while lit
    // Makes `frame` (hidden) under the unit's root the first time it is to
    // show, when it is empty:
    // most blocks are never pointed at, so their frames are never made.
    platform::GameObject* (*makeFrame)(platform::GameObject& root) = nullptr;

    void Awake(const platform::Component& unit);
    void Update(const platform::Component& unit);

    float amount() const { return m_amount; }  // 0 off .. 1 fully lit

private:
    void Apply(const platform::Component& unit);
    float m_amount = 0;
};

// "Refuse" (trigger): the block shakes its head (a few quick turns about the
// vertical axis that die out over kSeconds) over a red frame that fades a
// little after it (kFrameSeconds).
class RefusalShake {
public:
    static constexpr float kSeconds = 0.22f;
    static constexpr float kFrameSeconds = 0.35f;
    static constexpr float kDegrees = 11.f;

    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::GameObject> pivot;  // turned
    platform::Ref<platform::GameObject> frame;  // red, shown while shaking
    platform::GameObject* (*makeFrame)(platform::GameObject& root) = nullptr;  // as HoverGlow's

    void Awake(const platform::Component& unit);
    void Update(const platform::Component& unit);

    bool isShaking() const { return m_elapsed >= 0; }
    float shownDegrees() const { return m_degrees; }

private:
    float m_elapsed = -1;  // < 0: at rest
    float m_degrees = 0;
};

class UnitFeedback : public platform::Component {
public:
    // In the order they run each frame.
    UnitMotion motion;
    HoverGlow hover;
    RefusalShake refusal;
    TurnRingMark turnRing;
    TurnSwing turnSwing;

    void Awake() override;
    void Start() override;
    void Update() override;
};

// Adds it to a unit template's `root`: the hover and the refusal move
// `pivot`, the select hover, the swap hop and the turn swing move `visual`
// (its child); the frames and the ring are made under `root` when first shown.
UnitFeedback* AddUnitFeedback(platform::GameObject* root, platform::GameObject* pivot, platform::GameObject* visual);

}  // namespace content
