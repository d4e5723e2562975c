/*
 * Turns animator triggers and flags, the swap slide's progress and the state of parents or sibling
 * bodies into transforms, materials and effects, one frame at a time. The hop, landing, flip,
 * bounce and turn timers count seconds and are idle below zero: an event sets them to 0, Update
 * advances them, and the end settles the pose. Hover, vine length and bloom openness instead move
 * from their present value towards a goal, so they can be reversed midway. Animators are resolved
 * in Awake, so the builder must set any other choice before then.
 */
#include "content/UnitAnimations.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "units/SwapArc.h"
#include "units/TovPosAni.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265358979f;

float FrameSeconds(const platform::Component& c) { return static_cast<float>(c.engine().time().deltaTime()); }

// Moves `value` towards `goal`, covering most of the way in about 1/rate seconds.
float Approach(float value, float goal, float rate, float dt) {
    // The exponential makes the result independent of how time is cut into frames, and a positive
    // rate never overshoots. At rate 12 and 1/60 s a step covers about 18% of the gap.
    return value + (goal - value) * (1 - std::exp(-rate * dt));
}

// An animator already given is kept. The result can still be empty, so users test it before
// reading parameters.
platform::Ref<platform::Animator> OwnAnimatorIfEmpty(platform::Ref<platform::Animator> given,
                                                     const platform::Component& c) {
    return given ? given : platform::Ref<platform::Animator>(c.GetComponent<platform::Animator>());
}

}  // namespace

// Starts at 0, peaks at about 1.10 near t 0.58 and settles back to 1. Callers that scale by it add
// a small floor to stay above zero.
float EaseOutBack(float t) {
    t = platform::Clamp01(t);
    constexpr float c1 = 1.70158f, c3 = c1 + 1;
    const float u = t - 1;
    return 1 + c3 * u * u * u + c1 * u * u;
}

// Fast at first, without overshoot: t 0.5 already gives 0.875.
float EaseOutCubic(float t) {
    t = platform::Clamp01(t);
    const float u = 1 - t;
    return 1 - u * u * u;
}

// ---------------------------------------------------------------- UnitMotion

void UnitMotion::Awake(const platform::Component& unit) { animator = OwnAnimatorIfEmpty(animator, unit); }

void UnitMotion::Update(const platform::Component& unit) {
    const float dt = FrameSeconds(unit);
    if (animator) {
        // With several triggers pending in one frame the later test wins: Select with Unselect
        // ends at rest, and Swap drops the hold.
        if (animator->ConsumeTrigger("Select")) m_selected = true;
        if (animator->ConsumeTrigger("Unselect")) m_selected = false;
        if (animator->ConsumeTrigger("Swap")) {
            m_selected = false;  // the held block lets go as it jumps
            m_hop = 0;
            m_land = -1;
            // Latched at take-off, so a later change of the flag cannot bend a hop already in the
            // air.
            m_over = animator->GetBool("SwapOver");
        }
        // The slide has ended: land now, even if the hop had a frame to go.
        if (animator->ConsumeTrigger("SwapCancel") && m_hop >= 0) {
            // The trigger is consumed before m_hop is tested, so a cancel with no hop running is
            // dropped instead of ending a later hop.
            m_hop = -1;
            m_land = 0;
        }
    }
    m_hover = Approach(m_hover, m_selected ? 1.f : 0.f, 12.f, dt);
    // The phase runs even at rest, where m_hover scales the bob away; wrapping it keeps the sine
    // precise over long sessions.
    m_phase = std::fmod(m_phase + dt * 2 * kPi * 1.1f, 2 * kPi);

    platform::Vector3 offset{0, m_hover * (kHoverHeight + 0.03f * std::sin(m_phase)), 0};
    float stretch = 0;  // > 0 taller and slimmer, < 0 squashed
    if (m_hop >= 0) {
        m_hop += dt;
        // The arc follows the slide itself, so it ends exactly where the slide does.
        const TovPosAni* slide = unit.GetComponent<TovPosAni>();
        const bool sliding = slide && slide->MovingState == TovPosAni::eMovingState::Moving;
        // With a slide component its ratio drives the hop, and not Moving counts as finished, so
        // the slide must be under way when Swap is handled. Without one the timer decides: 0.15 s
        // of 0.3 gives t 0.5.
        const float t = slide ? (sliding ? platform::Clamp01(slide->PosBlendRatio) : 1.f)
                              : std::min(m_hop / kHopSeconds, 1.f);
        if (t < 1) {
            offset = offset + swap_arc::Offset(sliding ? slide->MoveVec : platform::Vector3{}, t, m_over);
            stretch = 0.12f * std::sin(kPi * t);
        } else {
            m_hop = -1;
            m_land = 0;
        }
    } else if (m_land >= 0) {
        m_land += dt;
        const float t = std::min(m_land / kLandSeconds, 1.f);
        // A squash first, then a weaker rebound: -0.15 at t 0.25, +0.05 at t 0.75, and 0 at the
        // end.
        stretch = -0.2f * std::sin(2 * kPi * t) * (1 - t);
        if (t >= 1) m_land = -1;
    }
    // Tested this late so that triggers and timers keep advancing while there is nothing to move.
    if (!visual) return;
    platform::Transform& shown = visual->transform();
    shown.localPosition = offset;
    // Width gives back half of the stretch to keep the volume nearly constant: 0.12 taller means
    // 0.94 across.
    const float across = 1 - 0.5f * stretch;
    shown.localScale = {across, 1 + stretch, across};
}

// ---------------------------------------------------------------- ColorFlip

void ColorFlip::Awake() { animator = OwnAnimatorIfEmpty(animator, *this); }

void ColorFlip::Update() {
    // A new trigger during a flip restarts it from the beginning.
    if (animator && animator->ConsumeTrigger("Activate")) m_elapsed = 0;
    if (m_elapsed < 0 || !flipper) return;
    m_elapsed += FrameSeconds(*this);
    const float t = std::min(m_elapsed / kSeconds, 1.f);
    platform::Transform& pivot = flipper->transform();
    pivot.localRotation = platform::Quaternion::AngleAxis(360.f * platform::EaseInOut(t), platform::Vector3::Right());
    pivot.localPosition = {0, restHeight + 0.28f * std::sin(kPi * t), 0};
    if (t >= 1) {
        // Rounding leaves the full turn and the arc's end only close to rest, so the exact pose is
        // written.
        pivot.localRotation = platform::Quaternion::Identity();
        pivot.localPosition = {0, restHeight, 0};
        m_elapsed = -1;
    }
}

// ---------------------------------------------------------------- SproutGrowth

void SproutGrowth::Awake() { animator = OwnAnimatorIfEmpty(animator, *this); }

int SproutGrowth::targetStage() const {
    if (!animator) return 0;
    // A horizontal stage leaves the V flags as they were, so its flag wins.
    static const char* const kHorizontal[] = {"Grow1", "Grow2", "Grow3", "Grow4"};
    static const char* const kVertical[] = {"GrowV2", "GrowV3", "GrowV4"};
    // The lowest set flag wins when several are on.
    for (int i = 0; i < 4; ++i)
        if (animator->GetBool(kHorizontal[i])) return i + 1;
    // There is no vertical flag for stage 1, so the index is offset by 2: GrowV3 is i = 1 and
    // gives 3.
    for (int i = 0; i < 3; ++i)
        if (animator->GetBool(kVertical[i])) return i + 2;
    return 0;
}

bool SproutGrowth::targetVertical() const {
    if (!animator) return false;
    for (const char* flag : {"Grow1", "Grow2", "Grow3", "Grow4"})
        if (animator->GetBool(flag)) return false;
    for (const char* flag : {"GrowV2", "GrowV3", "GrowV4"})
        if (animator->GetBool(flag)) return true;
    // With no flag set the current axis stays, so a shrinking vine draws back the way it grew.
    return m_vertical;
}

void SproutGrowth::Update() {
    const int stage = std::clamp(targetStage(), 1, kMaxStage);
    const bool vertical = targetVertical();
    // The pot's cell plus stage - 1 cells on each side: stage 3 gives 5. Stage 0 was raised to 1,
    // so the vine never goes below one cell.
    float goal = static_cast<float>(2 * stage - 1);
    if (m_length < 0) {  // first frame: show the stage as it is, no growth
        m_length = goal;
        m_vertical = vertical;
    } else {
        // Changing axis: pull back into the pot first, then grow the other way.
        if (vertical != m_vertical) {
            // Easing only nears 1, hence the 1.05 threshold for turning. If the request flips back
            // before that, the vine simply regrows along its old axis.
            goal = 1;
            if (m_length <= 1.05f) m_vertical = vertical;
        }
        m_length = Approach(m_length, goal, 7.f, FrameSeconds(*this));
        // Easing alone would creep towards the goal without a clear arrival.
        if (std::abs(m_length - goal) < 0.002f) m_length = goal;
    }
    Apply();
}

void SproutGrowth::Apply() {
    if (axis) axis->transform().localRotation = platform::Quaternion::Euler(0, m_vertical ? -90.f : 0.f, 0);
    std::shared_ptr<platform::Material> vineMaterial;
    if (vine) {
        // The vine stops 0.3 short of its cells, so length 5 is drawn as 4.7.
        vine->transform().localScale = {std::max(m_length - 0.3f, 0.05f), vineThickness.y, vineThickness.z};
        if (auto* renderer = vine->GetComponent<platform::MeshRenderer>()) vineMaterial = renderer->sharedMaterial;
    }
    const float reach = (m_length - 1) * 0.5f;  // cells covered on each side
    for (Leaf& leaf : leaves) {
        if (!leaf.object) continue;
        // A leaf grows over the last 0.6 cells before the reach gets to it. At offset 1 it starts
        // at reach 0.4, is half grown at 0.7 and full at 1; a leaf at offset 0 is always full.
        const float growth = platform::Clamp01((reach - std::abs(leaf.offset) + 0.6f) / 0.6f);
        leaf.object->SetActive(growth > 0);
        leaf.object->transform().localScale = leaf.scale * std::max(EaseOutBack(growth), 0.001f);
        if (!vineMaterial) continue;
        m_renderers.clear();
        leaf.object->GetComponentsInChildren<platform::MeshRenderer>(m_renderers);
        // Comparing pointers each frame lets the leaves follow a replaced vine material while
        // setting it only on a change.
        for (auto* renderer : m_renderers)
            if (renderer->sharedMaterial != vineMaterial) renderer->SetSharedMaterial(vineMaterial);
    }
}

// ---------------------------------------------------------------- FlowerBloom

void FlowerBloom::Awake() { animator = OwnAnimatorIfEmpty(animator, *this); }

void FlowerBloom::Update() {
    const float dt = FrameSeconds(*this);
    const bool on = animator && animator->GetBool("On");
    m_time += dt;
    if (on) {
        platform::GameObject& shown = Bloom();
        if (!head && growPieces) {
            // The pieces are built before SetActive below, so the bloom never shows empty.
            // Clearing the maker afterwards keeps it from running again, even if it returned no
            // head.
            head = growPieces(shown);
            growPieces = nullptr;
        }
        if (!shown.activeSelf()) shown.SetActive(true);
        // Openness carries on from where a wilt left it: 0.2 s of wilting from full leaves 0.5,
        // and reopening then takes 0.275 s.
        m_open = std::min(1.f, m_open + dt / kBloomSeconds);
    } else {
        m_open = std::max(0.f, m_open - dt / kWiltSeconds);
        if (m_open <= 0 && bloom && bloom->activeSelf()) bloom->SetActive(false);
    }
    if (bloom) {
        const float size = std::max(EaseOutBack(m_open), 0.001f);
        bloom->transform().localScale = {size, size, size};
    }
    if (head) {
        const float sway = 4.f * std::sin(m_time * 1.6f + swayPhase);
        // Only one of droop and twist acts at a time: half wilted hangs 27.5 degrees, while an
        // opening head unwinds from 50 degrees to 0.
        const float droop = on ? 0.f : 55.f * (1 - m_open);  // wilting heads hang
        const float twist = on ? 50.f * (1 - EaseOutCubic(m_open)) : 0.f;
        head->transform().localRotation = platform::Quaternion::Euler(droop + sway * 0.5f, twist, sway);
    }
}

platform::GameObject& FlowerBloom::Bloom() {
    if (!bloom) {
        bloom = engine().CreateObject(kBloomName, &gameObject());
        // Hidden and tiny from the start, so a caller can add pieces before Update shows it.
        bloom->SetActive(false);
        bloom->transform().localScale = {0.001f, 0.001f, 0.001f};
    }
    return *bloom;
}

// ---------------------------------------------------------------- SatisfiedBounce

void SatisfiedBounce::Awake() { animator = OwnAnimatorIfEmpty(animator, *this); }

void SatisfiedBounce::Update() {
    if (animator) {
        // "Activate" comes again on every check while satisfied: only the first one hops.
        if (animator->ConsumeTrigger("Activate") && !m_satisfied) {
            m_satisfied = true;
            m_elapsed = 0;
            m_sign = 1;
        }
        // Repeated Deactivates while unsatisfied are consumed without a sag. Tested after
        // Activate, so both in one frame end as a sag.
        if (animator->ConsumeTrigger("Deactivate") && m_satisfied) {
            m_satisfied = false;
            m_elapsed = 0;
            m_sign = -1;
        }
    }
    if (m_elapsed < 0) return;
    m_elapsed += FrameSeconds(*this);
    const float t = std::min(m_elapsed / kSeconds, 1.f);
    // The lift is over at t 0.625; the rest of the time plays on the ground.
    const float lift = m_sign > 0 ? 0.14f * std::sin(kPi * std::min(t * 1.6f, 1.f)) : 0.f;
    // A hop stretches first and squashes after, and the sign reverses that for a sag: height at t
    // 0.25 is 1.09 or 0.91.
    const float wobble = 0.12f * std::sin(2 * kPi * t) * (1 - t) * m_sign;
    transform().localPosition = {0, lift, 0};
    transform().localScale = {1 - 0.5f * wobble, 1 + wobble, 1 - 0.5f * wobble};
    if (t >= 1) {
        // The object's own transform is overwritten, so it must rest at its parent's origin with
        // scale 1; put any offset on another object.
        transform().localPosition = {0, 0, 0};
        transform().localScale = {1, 1, 1};
        m_elapsed = -1;
    }
}

// ---------------------------------------------------------------- PopIn

void PopIn::OnEnable() {
    // Shrunk at once, before any Update, so the piece does not flash at full size. Each showing
    // restarts the growth.
    m_elapsed = 0;
    transform().localScale = fullScale * 0.001f;
}

void PopIn::Update() {
    // The frame that passes kSeconds still gets through, and the clamped curve lands it on
    // fullScale.
    if (m_elapsed > kSeconds) return;
    m_elapsed += FrameSeconds(*this);
    transform().localScale = fullScale * std::max(EaseOutBack(m_elapsed / kSeconds), 0.001f);
}

// ---------------------------------------------------------------- StackOnActiveBody

void StackOnActiveBody::Apply() {
    // An empty longBody counts as short.
    const bool tall = longBody && longBody->activeSelf();
    const float height = tall ? longHeight : shortHeight;
    platform::Transform& t = transform();
    if (mode == Mode::Stack) {
        t.localPosition.y = height;
    } else {
        // Raising by half the height stands a piece centred on its origin on y 0: height 0.6 puts
        // the centre at 0.3.
        t.localPosition.y = height * 0.5f;
        t.localScale = {fitWidth, height, fitWidth};
    }
}

// ---------------------------------------------------------------- SmoothTurn

void SmoothTurn::Start() {
    platform::GameObject* parent = gameObject().parent();
    // Starting from the parent's present rotation avoids a swing on first showing.
    m_target = parent ? parent->transform().localRotation : platform::Quaternion::Identity();
    m_shown = m_target;
    m_started = true;
}

void SmoothTurn::Update() {
    platform::GameObject* parent = gameObject().parent();
    if (!parent || !m_started) return;
    const platform::Quaternion target = parent->transform().localRotation;
    if (!(target == m_target)) {
        // A turn during a swing starts from the rotation on show, so the piece does not jump.
        m_from = m_shown;
        m_target = target;
        m_elapsed = 0;
    }
    if (m_elapsed >= 0) {
        m_elapsed += FrameSeconds(*this);
        const float t = std::min(m_elapsed / kSeconds, 1.f);
        m_shown = platform::Quaternion::Slerp(m_from, m_target, platform::EaseInOut(t));
        if (t >= 1) {
            m_shown = m_target;
            m_elapsed = -1;
        }
    }
    // The parent has already turned, so its rotation is undone first: parent times this gives
    // m_shown. Just after a jump from 0 to 90 degrees the child sits at -90.
    transform().localRotation = (m_target.Inverse() * m_shown).Normalized();
}

// ---------------------------------------------------------------- RayLineLook

void RayLineLook::LateApply() {
    if (!line) return;
    const auto& points = line->points;
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i) length += platform::Distance(points[i - 1], points[i]);
    const bool drawn = points.size() >= 2 && length > 0;
    // A line of 3 units with period 0.5 repeats the texture 6 times. The floor guards against a
    // zero period.
    if (drawn) line->textureScale = {length / std::max(period, 0.01f), 1};
    if (core) {
        // Copied even when the line is empty, so the core vanishes along with it.
        core->points = points;
        core->textureScale = line->textureScale;
        core->startColor = platform::Color::Lerp(line->startColor, platform::Color::White(), coreWhiteness);
        core->endColor = platform::Color::Lerp(line->endColor, platform::Color::White(), coreWhiteness);
    }
    if (!endSpark) return;
    platform::ParticleEffect& spark = *endSpark;
    if (drawn) {
        spark.transform().SetPosition(points.back());
        // Started only when not yet playing, so the effect is not restarted every frame while it
        // follows the end point.
        if (!spark.isPlaying()) spark.Play();
    } else if (spark.isPlaying()) {
        spark.Stop();
        spark.Clear();
    }
}

// ---------------------------------------------------------------- AlphaPulse

void AlphaPulse::Update() {
    m_time += FrameSeconds(*this);
    auto* renderer = GetComponent<platform::MeshRenderer>();
    if (!renderer) return;
    const float wave = 0.5f + 0.5f * std::sin(m_time * 2 * kPi * cyclesPerSecond);
    // Only alpha changes. It starts midway at 0.6 with the default range, and a full breath takes
    // about 0.71 s.
    renderer->material().mainColor.a = platform::Lerp(low, high, wave);
}

}  // namespace content
