#pragma once
// How a turn reads on a block: the turn ring round the foot of every block a
// tap would turn (the rules' answer, so it changes with the block's flags),
// and the short swing of a ray source's looks from its old facing to the new
// one. The rules turn the block at once; only the picture eases. Both are
// jobs of the block's UnitFeedback, which passes them the unit.

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "units/TovUnitInfo.h"

class TovUnit;

namespace content {

// Shows `ring` while a tap on the unit would turn it.
class TurnRingMark {
public:
    platform::Ref<platform::GameObject> ring;
    // Makes `ring` (hidden) under the unit's root the first time it is to show, when it is empty:
    // only turnable blocks ever carry one.
    platform::GameObject* (*makeRing)(platform::GameObject& root) = nullptr;

    void Update(const TovUnit& unit);
};

// Swings `visual` about the vertical axis when the unit's rays turn one step
// (the turn a tap makes): the looks start at the old facing and ease to the
// new one over kSeconds. Any other change (an undo, the editor) shows at once.
class TurnSwing {
public:
    static constexpr float kSeconds = 0.15f;

    platform::Ref<platform::GameObject> visual;

    void Start(const TovUnit& unit);
    void Update(const TovUnit& unit);

    bool isSwinging() const { return m_elapsed >= 0; }

private:
    TovUnitInfo m_seen;
    bool m_started = false;
    float m_elapsed = -1;
};

// Sets up both: the turn ring made under the unit's root when first shown,
// the swing turning `visual`.
void SetUpTurnMarks(TurnRingMark& ring, TurnSwing& swing, platform::GameObject* visual);

}  // namespace content
