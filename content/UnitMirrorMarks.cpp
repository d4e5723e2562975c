#include "content/UnitMirrorMarks.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "content/TexturePaint.h"
#include "content/UnitParts.h"
#include "platform/Engine.h"
#include "platform/Primitives.h"

namespace content {
namespace {

// u along x, v along z (as the plane lays its texture). The pane runs from
// (0, 1) to (1, 0); light meeting it from the right turns up, from the left
// turns down, so each elbow is a quarter circle round the far corner of its
// half: round (1, 1) and round (0, 0).
std::shared_ptr<platform::Texture> BendTexture() {
    static auto texture = PaintTexture("MirrorBend", 96, 96, [](float u, float v, float rgba[4]) {
        const float r = std::min(std::hypot(u - 1, v - 1), std::hypot(u, v));
        const float band = std::abs(r - 0.5f);
        const float core = 1 - Smooth(0.06f, 0.08f, band);  // the bright elbow
        const float rim = 1 - Smooth(0.1f, 0.13f, band);    // a dark edge so it reads on light blue
        // The pane itself: a thin white line along the cut.
        const float pane = 1 - Smooth(0.018f, 0.03f, std::abs(u + v - 1) / std::sqrt(2.f));
        float rgb[3] = {0.12f, 0.1f, 0.2f};
        float alpha = 0.55f * rim;
        if (core > 0) {
            for (int c = 0; c < 3; ++c) rgb[c] += (c == 2 ? 0.62f : 0.88f) * core;  // warm light yellow
            alpha = std::max(alpha, core);
        }
        if (pane > 0) {
            for (float& c : rgb) c = c * (1 - pane) + pane;
            alpha = std::max(alpha, pane);
        }
        for (int c = 0; c < 3; ++c) rgba[c] = rgb[c];
        rgba[3] = alpha;
    });
    return texture;
}

std::shared_ptr<platform::Material> BendMaterial() {
    static auto m = [] {
        auto material = std::make_shared<platform::Material>();
        material->name = "MirrorBend";
        material->mainTexture = BendTexture();
        material->unlit = true;
        material->blend = platform::BlendMode::Transparent;
        return material;
    }();
    return m;
}

}  // namespace

void AddMirrorBendMark(platform::GameObject& turn, float size, float height) {
    AddFixedPiece(turn, platform::Primitives::Plane(size), BendMaterial(), {0, height + 0.003f, 0});
}

}  // namespace content
