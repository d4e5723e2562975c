#include "content/UnitTurnMarks.h"

#include <algorithm>

#include "content/UnitMaterials.h"
#include "content/UnitParts.h"
#include "content/UnitTextures.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "rules/TovMove.h"
#include "rules/TovUnitKindTraits.h"
#include "units/TovUnit.h"

namespace content {
namespace {

// The kinds whose turn moves their rays round: the looks can show it as a quarter turn.
bool TurnsItsRays(eUnitType kind) {
    const eTurn turn = KindTraits(kind).turn;
    return turn == eTurn::DirectionAndRays || turn == eTurn::Rays;
}

}  // namespace

void TurnRingMark::Update(const TovUnit& unit) {
    // A mirror brings its own turntable.
    const bool turnable = rules::TapEffect(unit.UnitInfo) == rules::eTapEffect::Turn &&
                          unit.UnitInfo.UnitType != eUnitType::Reflector;
    if (turnable && !ring && makeRing) {
        ring = makeRing(unit.gameObject());
        makeRing = nullptr;
    }
    if (ring && ring->activeSelf() != turnable) ring->SetActive(turnable);
}

void TurnSwing::Start(const TovUnit& unit) {
    m_seen = unit.UnitInfo;
    m_started = true;
}

void TurnSwing::Update(const TovUnit& unit) {
    if (!visual || !m_started) return;
    if (!(unit.UnitInfo == m_seen)) {
        TovUnitInfo oneTurn = m_seen;
        rules::TurnUnit(oneTurn);
        const bool tapTurn = TurnsItsRays(unit.UnitInfo.UnitType) && oneTurn == unit.UnitInfo;
        m_seen = unit.UnitInfo;
        m_elapsed = tapTurn ? 0.f : -1.f;
        if (!tapTurn) visual->transform().localRotation = platform::Quaternion::Identity();
    }
    if (m_elapsed < 0) return;
    m_elapsed += static_cast<float>(unit.engine().time().deltaTime());
    const float t = std::min(m_elapsed / kSeconds, 1.f);
    // One turn is a quarter turn clockwise seen from above (+90 degrees about y).
    visual->transform().localRotation = platform::Quaternion::Euler(0, -90.f * (1 - platform::EaseInOut(t)), 0);
    if (t >= 1) {
        visual->transform().localRotation = platform::Quaternion::Identity();
        m_elapsed = -1;
    }
}

namespace {

platform::GameObject* BuildTurnRing(platform::GameObject& root) {
    platform::Engine& engine = root.engine();
    // Bold arrows round the block's foot, on a dark band so they show on any tile.
    platform::GameObject* ring = AddPivot(engine, "TurnRing", &root);
    // Outside the plinth (0.47 from the middle), where the block does not hide it.
    AddPiece(engine, "Band", ring, platform::Primitives::Torus(0.56f, 0.075f, 40, 8), LookMaterial(UnitLook::Turntable),
             {0, 0.03f, 0}, {1, 0.4f, 1});
    AddPiece(engine, "Arrows", ring, platform::Primitives::Plane(1.56f), LookMaterial(UnitLook::TurnArrows),
             {0, 0.064f, 0});
    ring->SetActive(false);
    return ring;
}

}  // namespace

void SetUpTurnMarks(TurnRingMark& ring, TurnSwing& swing, platform::GameObject* visual) {
    ring.makeRing = BuildTurnRing;
    swing.visual = visual;
}

}  // namespace content
