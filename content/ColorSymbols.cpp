#include "content/ColorSymbols.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "content/UnitParts.h"
#include "grid/TovBlendingTile.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"
#include "ui/TovPlayerSettings.h"
#include "units/TovUnitMaterialManager_Texture.h"

namespace content {
namespace {

using platform::Vector2;
using platform::Vector3;
using M = SymbolMark;

constexpr float kPi = 3.14159265358979f;
constexpr int kSymbolTexels = 128;

// ---------------------------------------------------------------- shapes
// Signed distances on a square from -1 to 1 (y up), negative inside.

float Length(float x, float y) { return std::sqrt(x * x + y * y); }

float Box(float x, float y, float halfW, float halfH, float round = 0) {
    const float qx = std::abs(x) - halfW + round, qy = std::abs(y) - halfH + round;
    return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - round;
}

// Equilateral, pointing up, its box centred on the origin.
float Triangle(float x, float y) {
    constexpr float r = 0.98f, k = 1.7320508f;
    y += 0.28f;  // the centroid sits low in the box
    float px = std::abs(x) - r, py = y + r / k;
    if (px + k * py > 0) {
        const float nx = (px - k * py) / 2, ny = (-k * px - py) / 2;
        px = nx;
        py = ny;
    }
    px -= std::clamp(px, -2 * r, 0.f);
    return -Length(px, py) * (py < 0 ? -1.f : 1.f) - 0.04f;
}

// The upper half of a ring with round ends: a rainbow's arch.
float Arch(float x, float y) {
    constexpr float radius = 0.72f, half = 0.2f, base = -0.42f;
    const float qy = y - base;
    if (qy >= 0) return std::abs(Length(x, qy) - radius) - half;
    return Length(std::abs(x) - radius, qy) - half;
}

float Rotated45(float x, float y, float halfW, float halfH) {
    constexpr float c = 0.70710678f;
    return std::min(Box((x + y) * c, (y - x) * c, halfW, halfH, 0.06f), Box((x - y) * c, (x + y) * c, halfW, halfH, 0.06f));
}

float MarkDistance(SymbolMark mark, float x, float y) {
    switch (mark) {
        case M::Circle: return Length(x, y) - 0.86f;
        case M::Triangle: return Triangle(x, y);
        case M::Square: return Box(x, y, 0.76f, 0.76f, 0.1f);
        case M::Cross: return std::min(Box(x, y, 0.9f, 0.3f, 0.06f), Box(x, y, 0.3f, 0.9f, 0.06f));
        case M::Diamond: return (std::abs(x) + std::abs(y) - 1.0f) * 0.70710678f;
        case M::Arch: return Arch(x, y);
        case M::Ring: return std::abs(Length(x, y) - 0.66f) - 0.22f;
        case M::Saltire: return Rotated45(x, y, 1.0f, 0.26f);
        case M::Bar: return Box(x, y, 0.92f, 0.3f, 0.12f);
        case M::Frame: return std::abs(Box(x, y, 0.62f, 0.62f, 0.08f)) - 0.17f;
    }
    return 1;
}

// The whole symbol: one mark filling the square, or two side by side.
float SymbolDistance(const std::vector<SymbolMark>& marks, float x, float y) {
    if (marks.size() == 1) return MarkDistance(marks[0], x, y);
    constexpr float scale = 0.47f, offset = 0.5f;
    float d = 1e9f;
    for (size_t i = 0; i < marks.size(); ++i) {
        const float centre = (i == 0 ? -offset : offset);
        d = std::min(d, MarkDistance(marks[i], (x - centre) / scale, y / scale) * scale);
    }
    return d;
}

float Coverage(float distance, float softness) { return std::clamp(0.5f - distance / softness, 0.f, 1.f); }

std::shared_ptr<platform::Texture> PaintSymbol(eUnitColor color) {
    const std::vector<SymbolMark> marks = SymbolMarksOf(color);
    auto texture = std::make_shared<platform::Texture>();
    texture->name = std::string("ColorSymbol_") + UnitColorName(color);
    texture->width = texture->height = kSymbolTexels;
    texture->repeat = false;
    texture->rgba.resize(static_cast<size_t>(kSymbolTexels) * kSymbolTexels * 4);
    constexpr float kInset = 0.72f;    // leaves room for the halo inside the square
    constexpr float kHalo = 0.3f;      // white rim round the ink
    const float texel = 2.f / kSymbolTexels / kInset;
    const float ink[3] = {0.09f, 0.09f, 0.13f};
    for (int row = 0; row < kSymbolTexels; ++row) {
        const float y = (1 - (row + 0.5f) / kSymbolTexels * 2) / kInset;  // the first row is the top
        for (int col = 0; col < kSymbolTexels; ++col) {
            const float x = ((col + 0.5f) / kSymbolTexels * 2 - 1) / kInset;
            const float d = marks.empty() ? 1e9f : SymbolDistance(marks, x, y);
            const float inkCover = Coverage(d, 1.5f * texel);
            const float haloCover = Coverage(d - kHalo, 1.5f * texel);
            uint8_t* out = &texture->rgba[(static_cast<size_t>(row) * kSymbolTexels + col) * 4];
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(std::lround(255 * (1 + (ink[c] - 1) * inkCover)));
            out[3] = static_cast<uint8_t>(std::lround(255 * 0.96f * haloCover));
        }
    }
    return texture;
}

// The main camera of this frame, looked up once per frame for all symbols.
platform::Camera* MainCameraThisFrame(platform::Engine& engine) {
    static const platform::Engine* cachedEngine = nullptr;
    static long cachedFrame = -1;
    static platform::Ref<platform::Camera> cached;
    static bool hadCamera = false;
    const long frame = engine.time().frameCount;
    if (cachedEngine != &engine || cachedFrame != frame || (hadCamera && !cached)) {
        cachedEngine = &engine;
        cachedFrame = frame;
        cached = platform::Camera::Main(engine);
        hadCamera = static_cast<bool>(cached);
    }
    return cached.get();
}

}  // namespace

std::vector<SymbolMark> SymbolMarksOf(eUnitColor color) {
    switch (color) {
        // The mixable five.
        case eUnitColor::Red: return {M::Circle};
        case eUnitColor::Yellow: return {M::Triangle};
        case eUnitColor::Green: return {M::Square};
        case eUnitColor::Blue: return {M::Cross};
        case eUnitColor::Purple: return {M::Diamond};
        // Between two of them on the wheel, what the two mix to: both marks.
        case eUnitColor::Orange: return {M::Circle, M::Triangle};
        case eUnitColor::Lime: return {M::Triangle, M::Square};
        case eUnitColor::Emerald: return {M::Square, M::Cross};
        case eUnitColor::Marine: return {M::Cross, M::Diamond};
        case eUnitColor::Magenta: return {M::Diamond, M::Circle};
        // The colours that never mix.
        case eUnitColor::Transparent: return {M::Arch};
        case eUnitColor::White: return {M::Ring};
        case eUnitColor::Black: return {M::Saltire};
        case eUnitColor::Gray: return {M::Bar};
        case eUnitColor::Reserved: return {M::Frame};
        default: return {};
    }
}

std::shared_ptr<platform::Texture> ColorSymbolTexture(eUnitColor color) {
    static std::array<std::shared_ptr<platform::Texture>, kUnitColorCount> made;
    const int index = static_cast<int>(color);
    if (index < 0 || index >= kUnitColorCount || !HasColorSymbol(color)) return nullptr;
    auto& texture = made[static_cast<size_t>(index)];
    if (!texture) texture = PaintSymbol(color);
    return texture;
}

MaterialPtr ColorSymbolMaterial(eUnitColor color) {
    static std::array<MaterialPtr, kUnitColorCount> made;
    const int index = static_cast<int>(color);
    if (index < 0 || index >= kUnitColorCount || !HasColorSymbol(color)) return nullptr;
    auto& material = made[static_cast<size_t>(index)];
    if (!material) {
        material = std::make_shared<platform::Material>();
        material->name = std::string("ColorSymbol_") + UnitColorName(color);
        material->mainTexture = ColorSymbolTexture(color);
        material->unlit = true;
        material->blend = platform::BlendMode::Transparent;
    }
    return material;
}

std::shared_ptr<platform::Texture> RainbowTileTexture() {
    static auto texture = [] {
        constexpr int kSide = 64;
        auto t = std::make_shared<platform::Texture>();
        t->name = "RainbowTile";
        t->width = t->height = kSide;
        t->rgba.resize(static_cast<size_t>(kSide) * kSide * 4);
        for (int row = 0; row < kSide; ++row) {
            for (int col = 0; col < kSide; ++col) {
                const float u = (col + 0.5f) / kSide, v = 1 - (row + 0.5f) / kSide;
                // The same rounded square as a plain tile.
                const float half = 0.46f, round = 0.14f;
                const float qx = std::abs(u - 0.5f) - half + round, qy = std::abs(v - 0.5f) - half + round;
                const float d = Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - round;
                // Hue bands across the diagonal, blended softly from one wheel colour to the next.
                const float along = std::clamp((u + v) * 0.5f, 0.f, 0.9999f) * 10;
                const int band = static_cast<int>(along);
                const float mix = std::clamp((along - band - 0.7f) / 0.3f, 0.f, 1.f);
                const platform::Color a =
                    TovUnitMaterialManager_Texture::ConvertEnumToColor(static_cast<eUnitColor>(1 + band));
                const platform::Color b =
                    TovUnitMaterialManager_Texture::ConvertEnumToColor(static_cast<eUnitColor>(1 + std::min(band + 1, 9)));
                const platform::Color c = platform::Color::Lerp(a, b, mix);
                uint8_t* out = &t->rgba[(static_cast<size_t>(row) * kSide + col) * 4];
                out[0] = static_cast<uint8_t>(std::lround(255 * c.r));
                out[1] = static_cast<uint8_t>(std::lround(255 * c.g));
                out[2] = static_cast<uint8_t>(std::lround(255 * c.b));
                out[3] = static_cast<uint8_t>(std::lround(255 * Coverage(d, 0.03f)));
            }
        }
        return t;
    }();
    return texture;
}

// ---------------------------------------------------------------- the mark in the scene

void ColorSymbolMark::Apply() {
    // With the mode off (most players, every frame, on every tile of a big
    // board) nothing else needs asking.
    if (!player_settings::IsColorBlindModeOn(engine().prefs())) return Hide();
    eUnitColor color = colorOf ? colorOf() : eUnitColor::None;
    if (shownWith && !(shownWith->enabled() && shownWith->gameObject().activeInHierarchy())) color = eUnitColor::None;
    std::optional<Vector3> place;
    if (color != eUnitColor::None && m_followsLine) {
        if (m_line) place = RayEndSymbolPlace(m_line->points);
        if (!place) color = eUnitColor::None;
    }
    MaterialPtr material = ColorSymbolMaterial(color);
    if (!material) return Hide();
    m_shown = color;
    if (!m_renderer) MakeSymbolObject();
    m_renderer->SetEnabled(true);
    if (m_renderer->sharedMaterial != material) m_renderer->SetSharedMaterial(material);
    if (place) m_renderer->transform().SetPosition(*place);
    FaceTheCamera();
}

void TileColorSymbols::Update() {
    const bool on = player_settings::IsColorBlindModeOn(engine().prefs());
    if (!on && !m_shown) return;  // the marks already show nothing
    if (on && !m_marked) MarkEveryTile();
    for (const auto& mark : m_marks)
        if (mark) mark->Apply();
    m_shown = on;
}

void TileColorSymbols::MarkEveryTile() {
    m_marked = true;
    const platform::GameObject* board = gameObject().parent();
    if (!board) return;
    for (const auto& child : board->children()) {
        auto* tile = child ? child->GetComponent<TovBlendingTile>() : nullptr;
        if (!tile) continue;
        // Colour-blind mode: the cell's colour as a symbol, while the tile shows.
        ColorSymbolMark* mark = AddColorSymbol(engine(), child.get(), {0, 0.004f, 0}, 0.6f,
                                               {tile, [](const platform::Component& of, int) {
                                                    return static_cast<const TovBlendingTile&>(of).Color;
                                                }});
        mark->shownWith = tile->GetComponent<platform::MeshRenderer>();
        mark->appliedByOwner = true;
        m_marks.emplace_back(mark);
    }
}

void ColorSymbolMark::FollowLineEnd(platform::LineRenderer* line) {
    m_line = platform::Ref<platform::LineRenderer>(line);
    m_followsLine = true;
}

void ColorSymbolMark::Hide() {
    m_shown = eUnitColor::None;
    if (m_renderer) m_renderer->SetEnabled(false);
}

platform::GameObject* ColorSymbolMark::symbolObject() const {
    return m_renderer ? &m_renderer->gameObject() : nullptr;
}

void ColorSymbolMark::MakeSymbolObject() {
    platform::GameObject* object =
        AddPiece(engine(), kObjectName, &gameObject(), platform::Primitives::Plane(1), nullptr, localPosition);
    m_renderer = object->GetComponent<platform::MeshRenderer>();
}

// Lies flat, its top towards the far side of the view and stretched along
// the view's depth as much as the camera's tilt squashes it: on screen it
// then stands upright at its full size.
void ColorSymbolMark::FaceTheCamera() {
    Vector3 ahead{0, 0, 1};
    float tilt = 1;  // sine of the camera's angle below the horizon
    if (platform::Camera* camera = MainCameraThisFrame(engine())) {
        const Vector3 forward = camera->transform().forward();
        ahead = {forward.x, 0, forward.z};
        // Looking straight down: the camera's own up is the far side.
        if (ahead.Magnitude() < 1e-3f) {
            const Vector3 up = camera->transform().up();
            ahead = {up.x, 0, up.z};
        }
        tilt = std::clamp(-forward.y, 0.3f, 1.f);
    }
    if (ahead.Magnitude() < 1e-6f) ahead = {0, 0, 1};
    const float yaw = std::atan2(ahead.x, ahead.z) * 180 / kPi;
    platform::Transform& symbol = m_renderer->transform();
    symbol.SetRotation(platform::Quaternion::Euler(0, yaw, 0));
    symbol.localScale = {size, 1, size / tilt};
}

ColorSymbolMark* AddColorSymbol(platform::Engine&, platform::GameObject* parent, Vector3 localPosition, float size,
                                ColorSource colorOf) {
    auto* mark = parent->AddComponent<ColorSymbolMark>();
    mark->localPosition = localPosition;
    mark->size = size;
    mark->colorOf = std::move(colorOf);
    return mark;
}

std::optional<Vector3> RayEndSymbolPlace(const std::vector<Vector3>& points) {
    if (points.size() < 2) return std::nullopt;
    const Vector3 end = points.back(), before = points[points.size() - 2];
    const float length = platform::Distance(end, before);
    if (length <= 0) return std::nullopt;
    constexpr float kShortOfTheEnd = 0.56f, kAboveTheLine = 0.03f;
    const Vector3 back = (before - end) * (std::min(kShortOfTheEnd, length * 0.5f) / length);
    return end + back + Vector3{0, kAboveTheLine, 0};
}

}  // namespace content
