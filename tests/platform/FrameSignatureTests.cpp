#include "platform/FrameSignature.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::FrameSignature;
using platform::RenderFrame;

struct Scene {
    platform::Mesh mesh;
    std::shared_ptr<platform::Texture> texture = std::make_shared<platform::Texture>();
    platform::Material material;
    RenderFrame frame;

    Scene() {
        material.mainTexture = texture;
        frame.width = 640;
        frame.height = 480;
        frame.meshes.push_back({&mesh, &material, platform::Matrix4x4::Identity()});
        platform::LineDraw line;
        line.points = {{0, 0, 0}, {1, 0, 0}};
        frame.lines.push_back(line);
        frame.particles.push_back({{0, 1, 0}, 0.1f, platform::Color::White()});
    }
};

bool Changed(FrameSignature& signature, const RenderFrame& frame, int width = 640, int height = 480) {
    signature.Begin(frame, width, height);
    return signature.FinishChanged();
}

}  // namespace

TEST(FrameSignature, TheFirstFrameIsNewAndAnUnchangedOneIsNot) {
    Scene scene;
    FrameSignature signature;
    EXPECT_TRUE(Changed(signature, scene.frame));
    EXPECT_FALSE(Changed(signature, scene.frame));
    EXPECT_FALSE(Changed(signature, scene.frame));
    signature.Forget();
    EXPECT_TRUE(Changed(signature, scene.frame));
}

// Every kind of change a picture can have makes the frame new, once.
TEST(FrameSignature, AnyChangeToWhatIsDrawnMakesTheFrameNew) {
    const std::vector<std::pair<std::string, std::function<void(Scene&)>>> changes = {
        {"a mesh's arrays", [](Scene& s) { ++s.mesh.version; }},
        {"a texture's pixels", [](Scene& s) { ++s.texture->version; }},
        {"another texture", [](Scene& s) { s.material.mainTexture = std::make_shared<platform::Texture>(); }},
        {"a material's colour", [](Scene& s) { s.material.mainColor.a = 0.5f; }},
        {"a material's emission", [](Scene& s) { s.material.emission.r = 0.2f; }},
        {"a material's texture offset", [](Scene& s) { s.material.mainTextureOffset.x = 0.25f; }},
        {"a material's blending", [](Scene& s) { s.material.blend = platform::BlendMode::Additive; }},
        {"a transform", [](Scene& s) { s.frame.meshes[0].model.m[12] = 1; }},
        {"one mesh more", [](Scene& s) { s.frame.meshes.push_back(s.frame.meshes[0]); }},
        {"a line's point", [](Scene& s) { s.frame.lines[0].points[1].y = 2; }},
        {"a line's colour", [](Scene& s) { s.frame.lines[0].endColor.g = 0; }},
        {"a particle", [](Scene& s) { s.frame.particles[0].size = 0.2f; }},
        {"the camera", [](Scene& s) { s.frame.view.m[13] = 3; }},
        {"the clear colour", [](Scene& s) { s.frame.clearColor.b = 0.5f; }},
    };
    for (const auto& [what, change] : changes) {
        Scene scene;
        FrameSignature signature;
        Changed(signature, scene.frame);
        change(scene);
        EXPECT_TRUE(Changed(signature, scene.frame)) << what;
        EXPECT_FALSE(Changed(signature, scene.frame)) << what;
    }
}

TEST(FrameSignature, ResizingTheWindowAndExtraBytesMakeTheFrameNew) {
    Scene scene;
    FrameSignature signature;
    Changed(signature, scene.frame);
    EXPECT_TRUE(Changed(signature, scene.frame, 800, 600));
    const int gui[] = {1, 2, 3};
    signature.Begin(scene.frame, 800, 600);
    signature.AddBytes(gui, sizeof gui);
    EXPECT_TRUE(signature.FinishChanged());
    signature.Begin(scene.frame, 800, 600);
    signature.AddBytes(gui, sizeof gui);
    EXPECT_FALSE(signature.FinishChanged());
}
