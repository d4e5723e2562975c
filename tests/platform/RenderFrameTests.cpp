#include <gtest/gtest.h>

#include <cstring>

#include "platform/Camera.h"
#include "platform/CameraMath.h"
#include "platform/Primitives.h"
#include "platform/Renderers.h"
#include "platform/RenderFrame.h"
#include "platform/headless/HeadlessHost.h"

using namespace platform;

namespace {

// ------------------------------------------------------------ collecting

class Collect : public ::testing::Test {
protected:
    Collect() {
        GameObject* cameraObject = engine().CreateObject("Camera");
        cameraObject->transform().localPosition = {0, 0, -10};
        cameraObject->AddComponent<Camera>();
    }
    Engine& engine() { return host.engine(); }
    MeshRenderer* Mesh(const char* name, Vector3 position, Color color, BlendMode blend) {
        GameObject* object = engine().CreateObject(name);
        object->transform().localPosition = position;
        auto* renderer = object->AddComponent<MeshRenderer>();
        renderer->mesh = Primitives::Quad();
        auto material = std::make_shared<Material>();
        material->name = name;
        material->mainColor = color;
        material->blend = blend;
        renderer->SetSharedMaterial(material);
        return renderer;
    }
    LineRenderer* Line(const char* name, std::vector<Vector3> points) {
        auto* line = engine().CreateObject(name)->AddComponent<LineRenderer>();
        line->points = std::move(points);
        return line;
    }
    std::vector<std::string> MeshNames() const {
        std::vector<std::string> names;
        for (const MeshDraw& draw : frame.meshes) names.push_back(draw.material->name);
        return names;
    }

    HeadlessHost host;
    RenderFrame frame;
};

TEST_F(Collect, OpaqueComeFirstInSceneOrderThenBlendedFromFarToNearWithTiesInSceneOrder) {
    Mesh("near glass", {0, 0, 1}, {1, 1, 1, 0.5f}, BlendMode::Transparent);
    Mesh("wall", {0, 0, 5}, Color::White(), BlendMode::Opaque);
    Mesh("far glow", {0, 0, 8}, {1, 1, 1, 0.5f}, BlendMode::Additive);
    Mesh("fading block", {0, 0, 3}, {1, 1, 1, 0.7f}, BlendMode::Opaque);
    Mesh("floor", {0, -2, 0}, Color::White(), BlendMode::Opaque);
    Mesh("left pane", {-1, 0, 3}, {1, 1, 1, 0.5f}, BlendMode::Transparent);
    Mesh("right pane", {1, 0, 3}, {1, 1, 1, 0.5f}, BlendMode::Transparent);
    CollectRenderFrame(engine(), frame);
    EXPECT_EQ(MeshNames(), (std::vector<std::string>{"wall", "floor", "far glow", "left pane", "right pane",
                                                     "fading block", "near glass"}));
}

TEST_F(Collect, DrawsWithNoAlphaAreLeftOutWhateverTheirBlend) {
    struct Case {
        const char* name;
        float alpha;
        BlendMode blend;
        bool drawn;
    };
    const Case cases[] = {
        {"opaque", 1, BlendMode::Opaque, true},
        {"opaque faded out", 0, BlendMode::Opaque, false},
        {"glass", 0.2f, BlendMode::Transparent, true},
        {"clear glass", 0, BlendMode::Transparent, false},
        {"glow", 0.01f, BlendMode::Additive, true},
        {"glow off", 0, BlendMode::Additive, false},
        {"below zero", -0.5f, BlendMode::Transparent, false},
    };
    for (const Case& c : cases) Mesh(c.name, {0, 0, 2}, {1, 1, 1, c.alpha}, c.blend);
    CollectRenderFrame(engine(), frame);
    const std::vector<std::string> names = MeshNames();
    for (const Case& c : cases)
        EXPECT_EQ(std::count(names.begin(), names.end(), c.name), c.drawn ? 1 : 0) << c.name;
}

TEST_F(Collect, HiddenAndDisabledRenderersAreLeftOut) {
    Mesh("shown", {0, 0, 2}, Color::White(), BlendMode::Opaque);
    Mesh("disabled", {0, 0, 2}, Color::White(), BlendMode::Opaque)->SetEnabled(false);
    GameObject* parent = engine().CreateObject("hidden parent");
    Mesh("in hidden parent", {0, 0, 2}, Color::White(), BlendMode::Opaque)->gameObject().SetParent(parent);
    parent->SetActive(false);
    CollectRenderFrame(engine(), frame);
    EXPECT_EQ(MeshNames(), std::vector<std::string>{"shown"});
}

TEST_F(Collect, AFrameCollectedAgainHoldsOnlyWhatIsThereNow) {
    LineRenderer* first = Line("first", {{0, 0, 0}, {1, 0, 0}});
    Line("second", {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}});
    Line("too short", {{0, 2, 0}});
    CollectRenderFrame(engine(), frame);
    ASSERT_EQ(frame.lines.size(), 2u);
    EXPECT_EQ(frame.lines[1].points.size(), 3u);

    first->SetEnabled(false);
    CollectRenderFrame(engine(), frame);
    ASSERT_EQ(frame.lines.size(), 1u);
    EXPECT_EQ(frame.lines[0].points, (std::vector<Vector3>{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}}));

    engine().FindObjectOfType<Camera>()->gameObject().SetActive(false);
    CollectRenderFrame(engine(), frame);
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_TRUE(frame.meshes.empty());
    EXPECT_TRUE(frame.lines.empty());
}

TEST_F(Collect, TheFrameLooksThroughTheCameraCameraMainPicks) {
    auto addCamera = [&](const char* name, Color background, bool isMain) {
        auto* camera = engine().CreateObject(name)->AddComponent<Camera>();
        camera->backgroundColor = background;
        camera->isMain = isMain;
        return camera;
    };
    Camera* first = engine().FindObjectOfType<Camera>();
    addCamera("side", {0, 1, 0, 1}, false);
    Camera* second = addCamera("second main", {0, 0, 1, 1}, true);
    const Camera* picks[] = {first, second};
    for (const Camera* expected : picks) {
        ASSERT_EQ(Camera::Main(engine()), expected);
        CollectRenderFrame(engine(), frame);
        EXPECT_TRUE(frame.hasCamera);
        EXPECT_EQ(frame.clearColor, expected->backgroundColor);
        first->SetEnabled(false);  // the next round: the first is switched off
    }
}

// A fixed piece draws where a child object with its pose would, to the bit,
// and follows its object as the child would have.
TEST_F(Collect, AFixedPieceDrawsExactlyWhereAChildWithItsPoseWould) {
    GameObject* model = engine().CreateObject("model");
    model->transform().localPosition = {0.3f, -1.7f, 2.9f};
    model->transform().localRotation = Quaternion::Euler(13, 71, -8);
    model->transform().localScale = {0.9f, 1.3f, 0.7f};
    struct Pose { Vector3 position; Vector3 scale; Quaternion rotation; };
    const Pose poses[] = {{{0.4f, 0.08f, -0.4f}, {0.07f, 0.03f, 0.07f}, Quaternion::Identity()},
                          {{0, 0.32f, 0.17f}, {0.22f, 0.1f, 0.17f}, Quaternion::Euler(0, 30, 0)},
                          {{-0.2f, 0.1f, 0}, {1, 1, 1}, Quaternion::Euler(-25, 250, 7)}};
    for (const Pose& pose : poses) {
        GameObject* child = engine().CreateObject("child", model);
        child->transform().localPosition = pose.position;
        child->transform().localRotation = pose.rotation;
        child->transform().localScale = pose.scale;
        auto* asChild = child->AddComponent<MeshRenderer>();
        asChild->mesh = Primitives::Cube();
        asChild->SetSharedMaterial(std::make_shared<Material>());
    }
    for (const Pose& pose : poses)
        MeshPieces::For(*model).Add(Primitives::Cube(), std::make_shared<Material>(), pose.position, pose.rotation,
                                    pose.scale);
    EXPECT_EQ(model->components().size(), 1u) << "pieces added one after another share one list";
    auto sameBits = [](const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int moved = 0; moved < 2; ++moved) {
        if (moved) model->transform().localRotation = Quaternion::Euler(-40, 12, 33);
        CollectRenderFrame(engine(), frame);
        ASSERT_EQ(frame.meshes.size(), 6u);
        // Scene order: the children's renderers, then the pieces in the order they were added.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_TRUE(sameBits(frame.meshes[i].model, frame.meshes[i + 3].model)) << "pose " << i << ", moved " << moved;
        EXPECT_FALSE(sameBits(frame.meshes[3].model, frame.meshes[4].model)) << "each piece keeps its own pose";
    }
    model->SetActive(false);
    CollectRenderFrame(engine(), frame);
    EXPECT_TRUE(frame.meshes.empty()) << "pieces hide with their object";
}

// A piece added after something else joined the scene draws after it, as
// a component of its own would have; pieces without a mesh or a material
// draw nothing, and a faded one is left out.
TEST_F(Collect, FixedPiecesKeepTheOrderTheyWereAddedIn) {
    GameObject* model = engine().CreateObject("model");
    auto material = std::make_shared<Material>();
    auto first = Primitives::Cube(), between = Primitives::Sphere(8), second = Primitives::Cylinder(8);
    MeshPieces::For(*model).Add(first, material, {}, Quaternion::Identity(), Vector3::One());
    MeshPieces::For(*model).Add(nullptr, material, {}, Quaternion::Identity(), Vector3::One());
    MeshPieces::For(*model).Add(first, nullptr, {}, Quaternion::Identity(), Vector3::One());
    auto faded = std::make_shared<Material>();
    faded->mainColor.a = 0;
    MeshPieces::For(*model).Add(first, faded, {}, Quaternion::Identity(), Vector3::One());
    auto* other = engine().CreateObject("other")->AddComponent<MeshRenderer>();
    other->mesh = between;
    other->SetSharedMaterial(material);
    MeshPieces::For(*model).Add(second, material, {}, Quaternion::Identity(), Vector3::One());
    EXPECT_EQ(model->components().size(), 2u);
    CollectRenderFrame(engine(), frame);
    ASSERT_EQ(frame.meshes.size(), 3u);
    EXPECT_EQ(frame.meshes[0].mesh, first.get());
    EXPECT_EQ(frame.meshes[1].mesh, between.get());
    EXPECT_EQ(frame.meshes[2].mesh, second.get());
}

// ------------------------------------------------------------ covering the screen

// The in-game view: orthographic, 16:9, looking along +z from the origin.
Matrix4x4 ViewProjection(bool orthographic = true) {
    const CameraProjection projection{orthographic, 60.0f, 5.0f, 0.3f, 1000.0f};
    return ProjectionMatrix(projection, 16.0f / 9.0f) * ViewMatrix({0, 0, 0}, Quaternion::Identity());
}

bool Covers(const platform::Mesh& mesh, Vector3 position, Vector3 scale, Vector3 euler = {},
            bool orthographic = true) {
    const Matrix4x4 model = Matrix4x4::TRS(position, Quaternion::Euler(euler), scale);
    const bool mirrored = scale.x * scale.y * scale.z < 0;
    return CoversWholeScreen(mesh, ViewProjection(orthographic) * model, mirrored, {0.005f, 0.005f});
}

TEST(CoversWholeScreen, ABackgroundCardFillingTheViewCoversIt) {
    const auto quad = Primitives::Quad();
    // The view is 10 high and about 17.8 wide.
    EXPECT_TRUE(Covers(*quad, {0, 0, 200}, {20, 12, 1}));
    // Mirrored: its triangles run the other way round, and so does the facing test.
    EXPECT_TRUE(Covers(*quad, {0, 0, 200}, {-20, 12, 1}));
    EXPECT_TRUE(Covers(*quad, {0, 0, 200}, {1000, 1000, 1}, {}, false));
}

TEST(CoversWholeScreen, ACardThatFitsTheScreenExactlyCoversEveryPixelCentre) {
    const auto quad = Primitives::Quad();
    const Vector3 fit{10 * 16.0f / 9.0f, 10, 1};
    const Vector2 tenthOfAPixel{-0.2f / 1280, -0.2f / 720};
    auto covers = [&](Vector3 scale) {
        const Matrix4x4 model = Matrix4x4::TRS({0, 0, 200}, Quaternion::Identity(), scale);
        return CoversWholeScreen(*quad, ViewProjection() * model, false, tenthOfAPixel);
    };
    EXPECT_TRUE(covers(fit));
    EXPECT_FALSE(covers({fit.x * (1 - 1.0f / 1280), fit.y, 1}));  // a pixel short across
    EXPECT_FALSE(covers({fit.x, fit.y * (1 - 1.0f / 720), 1}));
}

TEST(CoversWholeScreen, CardsThatLeaveAnyPixelOpenDoNot) {
    const auto quad = Primitives::Quad();
    struct Case {
        const char* name;
        Vector3 position, scale, euler;
    };
    const Case cases[] = {
        {"a little narrow", {0, 0, 200}, {17.7f, 12, 1}, {}},
        {"off to one side", {2, 0, 200}, {20, 12, 1}, {}},
        {"turned away (culled)", {0, 0, 200}, {20, 12, 1}, {0, 180, 0}},
        {"flipped round by its scale (culled)", {0, 0, 200}, {-20, 12, -1}, {}},
        {"beyond the far plane", {0, 0, 1000}, {20, 12, 1}, {}},
        {"behind the camera", {0, 0, -5}, {20, 12, 1}, {}},
        {"tilted through the near plane", {0, 0, 2}, {20, 12, 1}, {80, 0, 0}},
        {"turned on its corner", {0, 0, 200}, {20, 12, 1}, {0, 0, 45}},
    };
    for (const Case& c : cases) EXPECT_FALSE(Covers(*quad, c.position, c.scale, c.euler)) << c.name;
}

TEST(CoversWholeScreen, OnlyOneTriangleOrATwoTriangleConvexQuadCounts) {
    platform::Mesh triangle;
    triangle.positions = {{-100, -100, 0}, {0, 100, 0}, {100, -100, 0}};  // clockwise seen from the camera
    triangle.indices = {0, 1, 2};
    EXPECT_TRUE(Covers(triangle, {0, 0, 50}, {1, 1, 1}));
    triangle.indices = {0, 2, 1};
    EXPECT_FALSE(Covers(triangle, {0, 0, 50}, {1, 1, 1}));

    // Two triangles that meet at a corner only, one of them reversed, or a bad index.
    platform::Mesh bowtie;
    bowtie.positions = {{-100, -100, 0}, {-100, 100, 0}, {0, 0, 0}, {100, 100, 0}, {100, -100, 0}};
    bowtie.indices = {0, 1, 2, 2, 3, 4};
    EXPECT_FALSE(Covers(bowtie, {0, 0, 50}, {1, 1, 1}));
    platform::Mesh quad = *Primitives::Quad();
    std::swap(quad.indices[4], quad.indices[5]);
    EXPECT_FALSE(Covers(quad, {0, 0, 200}, {20, 12, 1}));
    quad = *Primitives::Quad();
    quad.indices[5] = 9;
    EXPECT_FALSE(Covers(quad, {0, 0, 200}, {20, 12, 1}));

    EXPECT_FALSE(Covers(*Primitives::Cube(), {0, 0, 200}, {100, 100, 1}));  // many triangles: not worked out
}

}  // namespace
