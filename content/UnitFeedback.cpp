#include "content/UnitFeedback.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/UnitAnimations.h"
#include "content/UnitParts.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"
#include "units/TovUnit.h"

namespace content {
namespace {

constexpr float kPi = 3.14159265358979f;

// A wide, soft-edged rounded frame: bright along its ring, clear inside
// (where the block stands) and fading outwards.
std::shared_ptr<platform::Texture> WideFrameTexture() {
    static auto texture = [] {
        constexpr int kSize = 64;
        auto t = std::make_shared<platform::Texture>();
        t->name = "WideFrame";
        t->width = t->height = kSize;
        t->rgba.resize(kSize * kSize * 4);
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const float u = (x + 0.5f) / kSize - 0.5f, v = (y + 0.5f) / kSize - 0.5f;
                // Distance outside a rounded square of half-size 0.36 (corner radius 0.1).
                const float dx = std::max(std::abs(u) - 0.26f, 0.f), dy = std::max(std::abs(v) - 0.26f, 0.f);
                const float d = std::sqrt(dx * dx + dy * dy) - 0.1f;
                const float ring = std::clamp(1 - std::abs(d - 0.05f) / 0.12f, 0.f, 1.f);
                uint8_t* p = &t->rgba[(static_cast<size_t>(y) * kSize + x) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(255 * ring * ring * (3 - 2 * ring) + 0.5f);
            }
        return t;
    }();
    return texture;
}

std::shared_ptr<platform::Material> FrameMaterial(const char* name, platform::Color color, platform::BlendMode blend) {
    auto m = std::make_shared<platform::Material>();
    m->name = name;
    m->mainColor = color;
    m->mainTexture = WideFrameTexture();
    m->unlit = true;
    m->blend = blend;
    return m;
}

// Bright enough on the pale tiles and on painted ones alike.
const std::shared_ptr<platform::Material>& HoverFrameMaterial() {
    static auto m = FrameMaterial("HoverFrame", {1.0f, 0.84f, 0.28f, 1}, platform::BlendMode::Transparent);
    return m;
}
const std::shared_ptr<platform::Material>& RefusalFrameMaterial() {
    static auto m = FrameMaterial("RefusalFrame", {0.93f, 0.16f, 0.2f, 1}, platform::BlendMode::Transparent);
    return m;
}

platform::Ref<platform::Animator> OwnIfEmpty(platform::Ref<platform::Animator> given, const platform::Component& c) {
    return given ? given : platform::Ref<platform::Animator>(c.GetComponent<platform::Animator>());
}

// Shows `frame` at `alpha` of its material's own alpha; hidden at 0. An
// empty frame is made first when it is to show.
void ShowFrame(platform::GameObject& root, platform::Ref<platform::GameObject>& frameRef,
               platform::GameObject* (*&makeFrame)(platform::GameObject&),
               const std::shared_ptr<platform::Material>& base, float alpha) {
    if (!frameRef && alpha > 0 && makeFrame) {
        frameRef = makeFrame(root);
        makeFrame = nullptr;
    }
    platform::GameObject* frame = frameRef.get();
    if (!frame) return;
    frame->SetActive(alpha > 0);
    if (auto* renderer = frame->GetComponent<platform::MeshRenderer>()) renderer->material().mainColor.a = base->mainColor.a * alpha;
}

float FrameSeconds(const platform::Component& c) { return static_cast<float>(c.engine().time().deltaTime()); }

}  // namespace

// ---------------------------------------------------------------- HoverGlow

void HoverGlow::Awake(const platform::Component& unit) { animator = OwnIfEmpty(animator, unit); }

void HoverGlow::Update(const platform::Component& unit) {
    const float goal = animator && animator->GetBool("Hover") ? 1.f : 0.f;
    if (m_amount == goal) return;  // at rest: nothing changes, nothing is redrawn
    const float step = FrameSeconds(unit) / kSeconds;
    m_amount = goal > m_amount ? std::min(goal, m_amount + step) : std::max(goal, m_amount - step);
    Apply(unit);
}

void HoverGlow::Apply(const platform::Component& unit) {
    ShowFrame(unit.gameObject(), frame, makeFrame, HoverFrameMaterial(), EaseOutCubic(m_amount));
    if (pivot) pivot->transform().localPosition.y = kLift * EaseOutCubic(m_amount);
}

// ---------------------------------------------------------------- RefusalShake

void RefusalShake::Awake(const platform::Component& unit) { animator = OwnIfEmpty(animator, unit); }

void RefusalShake::Update(const platform::Component& unit) {
    if (animator && animator->ConsumeTrigger("Refuse")) m_elapsed = 0;
    if (m_elapsed < 0) return;
    m_elapsed += FrameSeconds(unit);
    const float t = std::min(m_elapsed / kSeconds, 1.f);
    // Three swings, dying out; exactly still at the end.
    m_degrees = t >= 1 ? 0.f : kDegrees * std::sin(3 * kPi * t) * (1 - t);
    if (pivot) pivot->transform().localRotation = platform::Quaternion::Euler(0, m_degrees, 0);
    const float f = std::min(m_elapsed / kFrameSeconds, 1.f);
    ShowFrame(unit.gameObject(), frame, makeFrame, RefusalFrameMaterial(), f >= 1 ? 0.f : 1 - f * f);
    if (t >= 1 && f >= 1) m_elapsed = -1;
}

// ---------------------------------------------------------------- UnitFeedback

void UnitFeedback::Awake() {
    motion.Awake(*this);
    hover.Awake(*this);
    refusal.Awake(*this);
}

void UnitFeedback::Start() {
    if (const TovUnit* unit = GetComponent<TovUnit>()) turnSwing.Start(*unit);
}

void UnitFeedback::Update() {
    motion.Update(*this);
    hover.Update(*this);
    refusal.Update(*this);
    // The turn marks read the unit's own flags.
    if (const TovUnit* unit = GetComponent<TovUnit>()) {
        turnRing.Update(*unit);
        turnSwing.Update(*unit);
    }
}

// ---------------------------------------------------------------- building

namespace {

platform::GameObject* BuildFrame(platform::GameObject& root, const char* name,
                                 const std::shared_ptr<platform::Material>& material, float y, float size) {
    platform::GameObject* frame = AddPiece(root.engine(), name, &root, platform::Primitives::Plane(1.0f), material,
                                           {0, y, 0}, {size, 1, size});
    frame->SetActive(false);
    return frame;
}

}  // namespace

UnitFeedback* AddUnitFeedback(platform::GameObject* root, platform::GameObject* pivot, platform::GameObject* visual) {
    auto* feedback = root->AddComponent<UnitFeedback>();
    feedback->motion.visual = visual;
    // Over the ghost frame and a fixed block's plinth, so the whole ring shows round the block.
    // Each frame is made under the root the first time it shows.
    feedback->hover.pivot = pivot;
    feedback->hover.makeFrame = [](platform::GameObject& owner) {
        return BuildFrame(owner, "HoverFrame", HoverFrameMaterial(), 0.085f, 1.3f);
    };
    feedback->refusal.pivot = pivot;
    feedback->refusal.makeFrame = [](platform::GameObject& owner) {
        return BuildFrame(owner, "RefusalFrame", RefusalFrameMaterial(), 0.09f, 1.28f);
    };
    SetUpTurnMarks(feedback->turnRing, feedback->turnSwing, visual);
    return feedback;
}

}  // namespace content
