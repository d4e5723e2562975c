#include "content/HintGlow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/TovGameManager.h"
#include "content/TexturePaint.h"
#include "content/UnitParts.h"
#include "input/TovInput_InGame.h"
#include "platform/Camera.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/Mesh.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"
#include "ui/TovUIInGame.h"
#include "units/TovUnit.h"

namespace content {
namespace {

using platform::Color;
using platform::Vector3;

constexpr float kPi = 3.14159265358979f;

// The hint's two tones: a warm near-white body and the dark rim round it.
constexpr Color kBody{1.0f, 0.95f, 0.70f, 1};
constexpr Color kBodyShade{1.0f, 0.70f, 0.20f, 1};  // the lower end of the body's gradient
constexpr Color kRingCore{1.0f, 0.84f, 0.36f, 1};
constexpr Color kRim{0.14f, 0.09f, 0.27f, 0.85f};
constexpr Color kHalo{1.0f, 0.80f, 0.30f, 1};

// `top` painted over `under`, both straight (not premultiplied) colours.
Color Over(const Color& top, const Color& under) {
    const float a = top.a + under.a * (1 - top.a);
    if (a <= 0) return {0, 0, 0, 0};
    auto mix = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), a};
}

Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A square mark texture, not repeated, from a shade that gives each texel's colour.
std::shared_ptr<platform::Texture> Paint(const char* name, int size, const std::function<Color(float, float)>& shade) {
    auto texture = PaintTexture(name, size, size, [&](float u, float v, float rgba[4]) {
        const Color c = shade(u, v);
        rgba[0] = c.r, rgba[1] = c.g, rgba[2] = c.b, rgba[3] = c.a;
    });
    texture->repeat = false;
    return texture;
}

// A filled shape given by its signed distance `d` (negative inside), in
// the texture's units: the body with a gradient from `shade` (0 low, 1 high)
// and a dark rim of width `rim` round it.
Color Badge(float d, float shade, float rim, float soft) {
    const Color body = Lerp(kBodyShade, kBody, std::clamp(shade, 0.f, 1.f));
    const float inside = 1 - Smooth(-soft, soft, d);
    const float ring = 1 - Smooth(rim - soft, rim + soft, d);
    Color out{kRim.r, kRim.g, kRim.b, kRim.a * ring};
    return Over({body.r, body.g, body.b, inside}, out);
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.f, 1.f);
    return std::hypot(px - ax - dx * t, py - ay - dy * t);
}

// Signed distance to a triangle (negative inside).
float TriangleDistance(float px, float py, const float (&v)[6]) {
    float d = 1e9f;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float ax = v[2 * i], ay = v[2 * i + 1], bx = v[(2 * i + 2) % 6], by = v[(2 * i + 3) % 6];
        d = std::min(d, SegmentDistance(px, py, ax, ay, bx, by));
        if ((bx - ax) * (py - ay) - (by - ay) * (px - ax) > 0) inside = false;
    }
    return inside ? -d : d;
}

// The floor ring: a rounded square just outside the block, on a plane of
// kRingPlane x kRingPlane cells.
constexpr float kRingPlane = 1.34f;
std::shared_ptr<platform::Texture> RingTexture() {
    static const auto texture = Paint("HintRing", 160, [](float u, float v) {
        const float half = kRingPlane * 0.5f;
        const float x = (u * 2 - 1) * half, y = (v * 2 - 1) * half;
        constexpr float box = 0.47f, corner = 0.17f;
        const float qx = std::fabs(x) - (box - corner), qy = std::fabs(y) - (box - corner);
        const float d = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - corner;
        const float a = std::fabs(d);
        const Color halo{kHalo.r, kHalo.g, kHalo.b, 0.55f * std::exp(-(d * d) / (0.09f * 0.09f))};
        const float rim = Smooth(0.026f, 0.034f, a) * (1 - Smooth(0.058f, 0.068f, a));
        const float core = 1 - Smooth(0.028f, 0.036f, a);
        const Color body = Lerp(kRingCore, kBody, 1 - a / 0.036f);
        Color out = Over({kRim.r, kRim.g, kRim.b, kRim.a * rim}, halo);
        return Over({body.r, body.g, body.b, core}, out);
    });
    return texture;
}

// An arrow pointing down at the block.
std::shared_ptr<platform::Texture> ArrowTexture() {
    static const auto texture = Paint("HintArrow", 96, [](float u, float v) {
        const float head[6] = {0.50f, 0.10f, 0.88f, 0.52f, 0.12f, 0.52f};
        const float qx = std::fabs(u - 0.5f) - 0.13f, qy = std::fabs(v - 0.70f) - 0.20f;
        const float stem = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - 0.02f;
        const float d = std::min(TriangleDistance(u, v, head), stem);
        return Badge(d, (v - 0.1f) * 1.25f, 0.075f, 0.012f);
    });
    return texture;
}

// A round arrow: turn this block.
std::shared_ptr<platform::Texture> TurnTexture() {
    static const auto texture = Paint("HintTurn", 128, [](float u, float v) {
        const float x = u - 0.5f, y = v - 0.5f;
        constexpr float radius = 0.25f, half = 0.055f;
        constexpr float from = 0.42f * kPi, to = 1.88f * kPi;  // the open gap at the upper right
        float angle = std::atan2(y, x);
        if (angle < 0) angle += 2 * kPi;
        float arc;
        if (angle >= from && angle <= to) {
            arc = std::fabs(std::hypot(x, y) - radius) - half;
        } else {  // round ends
            arc = std::min(std::hypot(x - radius * std::cos(from), y - radius * std::sin(from)),
                           std::hypot(x - radius * std::cos(to), y - radius * std::sin(to))) -
                  half;
        }
        // The head at the arc's start, pointing on round (clockwise, against rising angles).
        const float cx = radius * std::cos(from), cy = radius * std::sin(from);
        const float tx = std::sin(from), ty = -std::cos(from);  // clockwise tangent
        const float nx = std::cos(from), ny = std::sin(from);
        const float w = 0.17f, l = 0.21f;
        const float head[6] = {0.5f + cx + tx * l, 0.5f + cy + ty * l,  // tip
                               0.5f + cx + nx * w, 0.5f + cy + ny * w, 0.5f + cx - nx * w, 0.5f + cy - ny * w};
        const float d = std::min(arc, TriangleDistance(u, v, head));
        return Badge(d, v * 1.1f, 0.055f, 0.01f);
    });
    return texture;
}

std::shared_ptr<platform::Material> MarkMaterial(const char* name, std::shared_ptr<platform::Texture> texture) {
    auto material = std::make_shared<platform::Material>();
    material->name = name;
    material->mainTexture = std::move(texture);
    material->unlit = true;
    material->blend = platform::BlendMode::Transparent;
    return material;
}

// How tall the unit's pick box is: its body stands within it.
float UnitHeight(const TovUnit& unit) {
    for (const auto& component : unit.gameObject().components())
        if (auto* box = dynamic_cast<platform::BoxCollider*>(component.get())) return box->center.y + box->size.y * 0.5f;
    return kTallHeight;
}

}  // namespace

void HintGlow::Update() {
    m_time += static_cast<float>(engine().time().deltaTime());
    const float breath = 0.5f + 0.5f * std::sin(m_time * 2 * kPi * kBreathsPerSecond);
    if (ring)
        if (auto* renderer = ring->GetComponent<platform::MeshRenderer>()) {
            renderer->material().mainColor.a = 0.72f + 0.28f * breath;
            const float grow = 1 + 0.035f * breath;
            ring->transform().localScale = {kRingPlane * grow, 1, kRingPlane * grow};
        }
    if (marker) {
        marker->transform().localPosition = {0, markerHeight + 0.06f * breath, 0};
        if (platform::Camera* camera = platform::Camera::Main(engine())) {
            // Facing the camera, upright on the screen; the turn mark rocks about its middle.
            const float rockDegrees = rock ? 24 * std::sin(m_time * 2 * kPi * 0.6f) : 0;
            marker->transform().SetRotation(camera->transform().rotation() *
                                            platform::Quaternion::AngleAxis(rockDegrees, Vector3::Forward()));
        }
    }
}

platform::GameObject* BuildHintMark(TovUnit& unit, TovPlayHint::eMark kind) {
    platform::Engine& engine = unit.engine();
    const bool turn = kind == TovPlayHint::eMark::Turn;
    platform::GameObject* root = AddPivot(engine, turn ? "HintTurn" : "HintGlow", &unit.gameObject());
    auto* glow = root->AddComponent<HintGlow>();
    const float top = UnitHeight(unit);
    if (!turn) {
        // Just over the floor, under the held block's ghost frame.
        glow->ring = AddPiece(engine, "HintRing", root, platform::Primitives::Plane(1.0f),
                              MarkMaterial("HintRing", RingTexture()), {0, 0.03f, 0}, {kRingPlane, 1, kRingPlane});
        glow->marker = AddPiece(engine, "HintArrow", root, platform::Primitives::Quad(),
                                MarkMaterial("HintArrow", ArrowTexture()), {}, {0.5f, 0.5f, 0.5f});
        glow->markerHeight = top + 0.40f;
    } else {
        glow->marker = AddPiece(engine, "HintTurnArrow", root, platform::Primitives::Quad(),
                                MarkMaterial("HintTurnArrow", TurnTexture()), {}, {0.8f, 0.8f, 0.8f});
        glow->markerHeight = top + 1.12f;
        glow->rock = true;
    }
    glow->Update();  // placed and turned before its first picture
    return root;
}

TovPlayHint* BuildPlayHint(platform::GameObject& object, TovGameManager& game, TovUIInGame& ui) {
    auto* hint = object.AddComponent<TovPlayHint>();
    hint->Grid = game.Grid;
    hint->UserInput = game.UserInput;
    hint->Play = object.GetComponent<TovInput_InGame>();  // the user input's object holds the play handler
    hint->BuildMark = [](TovUnit& unit, TovPlayHint::eMark kind) { return BuildHintMark(unit, kind); };
    hint->LoadSearch = [gm = platform::Ref<TovGameManager>(&game)] {
        return gm ? gm->OptimumSearch() : std::shared_ptr<TovSolveTask>();
    };
    const platform::Ref<TovPlayHint> ref(hint);
    ui.AskHint = [ref] {
        if (ref) ref->Ask();
    };
    ui.HintNow = [ref] {
        TovUIInGame::HintState state;
        if (!ref) return state;
        switch (ref->Status()) {
            case TovPlayHint::eStatus::Ready: break;
            case TovPlayHint::eStatus::Searching: state.look = TovUIInGame::eHintLook::Busy; break;
            case TovPlayHint::eStatus::Unavailable:
                state.look = TovUIInGame::eHintLook::Off;
                state.reason = ref->UnavailableReason();
                break;
        }
        return state;
    };
    return hint;
}

}  // namespace content
