/*
 * Checks the camera functions that turn world points into pixels, pixels into rays or world
 * points, and world points into clip space. Round trips over a table of cameras, screens and
 * points show that the mappings undo each other. Pixels worked out by hand then fix the directions
 * of the screen axes, which a round trip cannot do, since two mappings mirrored alike would still
 * cancel out. The render matrices are held to the same pixels, so that what is drawn and what is
 * picked stay together. The last tests feed in views and screens of no size and ask for finite
 * results.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/CameraMath.h"

using namespace platform;

namespace {

// The angles are in degrees: {90, 0, 0} looks straight down, and no turn at all looks along +z.
struct TestCamera {
    const char* name;
    Vector3 position;
    Vector3 euler;
    CameraProjection projection;
    Quaternion Rotation() const { return Quaternion::Euler(euler); }
};

// The size is half the height of the view in world units: with Ortho(6) on a screen 720 pixels
// high, 6 units up from the centre are 360 pixels.
CameraProjection Ortho(float size) { return {true, 60.0f, size, 0.3f, 1000.0f}; }
// The field of view is the vertical angle in degrees. At 90 the half height equals the depth, as
// tan 45 is 1.
CameraProjection Perspective(float fov) { return {false, fov, 5.0f, 0.3f, 1000.0f}; }

// The game's board camera, the editor's top view and a free perspective view.
const TestCamera kCameras[] = {
    {"in-game", {1, 6, 1}, {45, 45, 0}, Ortho(5)},
    {"top", {5, 8, 5}, {90, 0, 0}, Ortho(6)},
    {"perspective", {5, 12, -3}, {60, 10, 0}, Perspective(60)},
    {"perspective rolled", {-2, 9, 4}, {50, 70, 15}, Perspective(40)},
};

// One wide and one tall screen, so that swapping width and height or inverting the aspect ratio
// shows up.
struct Screen { float w, h; };
const Screen kScreens[] = {{1280, 720}, {720, 1280}};

// A new point must lie between the clip planes of every camera in the table, as the tests demand.
// The in-game camera sees the origin at depth 6 * 0.7071 - 0.5 - 0.5, about 3.24, well past its
// near plane at 0.3.
const Vector3 kWorldPoints[] = {{0, 0, 0}, {10, 0, 10}, {5, 0, 5}, {3, 1, 7}, {8, 0.5f, 1}};

// The length of the cross product is the distance only when the direction has length 1. It
// measures to the endless line, so a point behind the origin can also give 0.
float DistanceToRay(Vector3 p, const Ray& ray) { return Cross(ray.direction, p - ray.origin).Magnitude(); }

// Returns a result object rather than a bool, so a failed EXPECT_TRUE prints both points. A
// distance equal to the tolerance still passes.
testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-3f)
{
    if (Distance(actual, expected) <= tol) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not ("
                                       << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace

TEST(CameraMathTest, RayThroughProjectedPixelPassesThroughThePoint)
{
    for (const TestCamera& cam : kCameras)
        for (Screen screen : kScreens)
            for (Vector3 world : kWorldPoints) {
                SCOPED_TRACE(testing::Message() << cam.name << " " << screen.w << "x" << screen.h << " point (" << world.x
                                                << ", " << world.y << ", " << world.z << ")");
                const Quaternion rot = cam.Rotation();
                Vector3 px = WorldToScreenPoint(world, cam.position, rot, cam.projection, screen.w, screen.h);
                Ray ray = ScreenPointToRay(px, cam.position, rot, cam.projection, screen.w, screen.h);
                // The distance check below relies on this unit length.
                EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
                EXPECT_LT(DistanceToRay(world, ray), 1e-3f);
                EXPECT_GT(Dot(world - ray.origin, ray.direction), 0.0f) << "point must lie ahead of the ray";
                // The pixel's z is the depth along the camera's forward, not the straight distance
                // to the point. The way back to the world point needs it, since x and y alone give
                // just a ray.
                EXPECT_NEAR(px.z, Dot(world - cam.position, rot * Vector3::Forward()), 1e-3f);
                EXPECT_TRUE(Near(ScreenToWorldPoint(px, cam.position, rot, cam.projection, screen.w, screen.h), world));
            }
}

TEST(CameraMathTest, CentreRayIsTheCameraForward)
{
    for (const TestCamera& cam : kCameras) {
        SCOPED_TRACE(cam.name);
        const Quaternion rot = cam.Rotation();
        const Vector3 forward = rot * Vector3::Forward();
        Ray centre = ScreenPointToRay({640, 360, 0}, cam.position, rot, cam.projection, 1280, 720);
        EXPECT_TRUE(Near(centre.direction, forward, 1e-5f));
        // Rays start on the near plane, here 0.3 units ahead of the camera, not at the camera
        // itself.
        EXPECT_TRUE(Near(centre.origin, cam.position + forward * cam.projection.nearClip));
        // Orthographic rays are parallel everywhere; perspective ones fan out.
        Ray corner = ScreenPointToRay({0, 0, 0}, cam.position, rot, cam.projection, 1280, 720);
        if (cam.projection.orthographic) {
            EXPECT_TRUE(Near(corner.direction, forward, 1e-5f));
        } else {
            // Far from tight: with a field of view of 40 degrees the corner ray is about 36.6
            // degrees off forward, a distance of about 0.63.
            EXPECT_GT(Distance(corner.direction, forward), 0.1f);
        }
    }
}

// Pixels count from the bottom left with y upwards, and z holds the depth.
TEST(CameraMathTest, KnownPixelsKeepScreenAxesUnmirrored)
{
    struct Case { const char* what; TestCamera cam; Vector3 world; Vector3 pixel; };
    // Picked by position, so reordering the camera table changes what this test and the degenerate
    // one use.
    const TestCamera top = kCameras[1];
    const TestCamera ingame = kCameras[0];
    const TestCamera down90{"straight down, fov 90", {5, 10, 5}, {90, 0, 0}, Perspective(90)};
    // The in-game camera drops 6 units along its forward (0.5, -0.707, 0.5) to meet the board.
    const float reach = 6.0f / 0.70710678f * 0.5f;  // x and z travelled on the way
    // The way down is 6 / 0.7071 = 8.485 units long, half of it in x and in z, so the centre of
    // the view meets the board at about (5.243, 0, 5.243).
    const Vector3 ingameCentre{1 + reach, 0, 1 + reach};
    const Vector3 ingameRight{0.70710678f, 0, -0.70710678f};
    // The half width is the half height times 16/9. For the in-game camera that is 5 * 16/9 =
    // 8.889 units for 640 pixels, so 2 units to the right are 144 pixels and x is 784.
    const Case cases[] = {
        {"top: board centre", top, {5, 0, 5}, {640, 360, 8}},
        {"top: +z is screen up", top, {5, 0, 11}, {640, 720, 8}},
        {"top: -z is screen down", top, {5, 0, -1}, {640, 0, 8}},
        {"top: +x is screen right", top, {5 + 6 * 16.0f / 9.0f, 0, 5}, {1280, 360, 8}},
        {"in-game: forward hits the centre", ingame, ingameCentre, {640, 360, 6.0f / 0.70710678f}},
        {"in-game: camera right is screen right", ingame, ingameCentre + ingameRight * 2.0f,
         {640 + 2.0f / (5 * 16.0f / 9.0f) * 640, 360, 6.0f / 0.70710678f}},
        {"perspective: top edge at 45 degrees", down90, {5, 0, 15}, {640, 720, 10}},
        {"perspective: halfway right", down90, {5 + 10 * 16.0f / 9.0f * 0.5f, 0, 5}, {960, 360, 10}},
    };
    for (const Case& c : cases) {
        Vector3 px = WorldToScreenPoint(c.world, c.cam.position, c.cam.Rotation(), c.cam.projection, 1280, 720);
        EXPECT_TRUE(Near(px, c.pixel, 0.05f)) << c.what;
    }
}

TEST(CameraMathTest, RenderMatricesAgreeWithPicking)
{
    for (const TestCamera& cam : kCameras)
        for (Screen screen : kScreens) {
            SCOPED_TRACE(testing::Message() << cam.name << " " << screen.w << "x" << screen.h);
            const Quaternion rot = cam.Rotation();
            // Vectors stand on the right of the matrix, so the view applies first and the
            // projection second.
            const Matrix4x4 viewProj =
                ProjectionMatrix(cam.projection, screen.w / screen.h) * ViewMatrix(cam.position, rot);
            for (Vector3 world : kWorldPoints) {
                Vector4 clip = viewProj * Vector4(world, 1.0f);
                // Fatal, because the division by w below means nothing for a point in or behind
                // the camera's plane.
                ASSERT_GT(clip.w, 0.0f);
                Vector3 ndc = clip.XYZ() / clip.w;
                Vector3 px = WorldToScreenPoint(world, cam.position, rot, cam.projection, screen.w, screen.h);
                // Maps -1..1 to the screen's width: an x of 0.5 on 1280 pixels gives 1.5 * 0.5 *
                // 1280 = 960. The y axis needs no flip, as both count upwards.
                EXPECT_NEAR((ndc.x + 1) * 0.5f * screen.w, px.x, 0.05f);
                EXPECT_NEAR((ndc.y + 1) * 0.5f * screen.h, px.y, 0.05f);
                EXPECT_GT(ndc.z, -1.0f);
                EXPECT_LT(ndc.z, 1.0f);
            }
            // The clip planes land on the ends of GL's depth range.
            const Vector3 forward = rot * Vector3::Forward();
            // Two points on the camera's axis, at the near and the far distance; both must come
            // out after the division by w.
            Vector3 nearPoint = viewProj.MultiplyPoint(cam.position + forward * cam.projection.nearClip);
            Vector3 farPoint = viewProj.MultiplyPoint(cam.position + forward * cam.projection.farClip);
            EXPECT_NEAR(nearPoint.z, -1.0f, 1e-3f);
            EXPECT_NEAR(farPoint.z, 1.0f, 1e-3f);
            // GL eye space looks down -z.
            EXPECT_LT(ViewMatrix(cam.position, rot).MultiplyPoint3x4(cam.position + forward).z, 0.0f);
        }
}

TEST(CameraMathTest, DegenerateInputStaysFinite)
{
    // The perspective camera, since its mapping divides by the depth, which is 0 for a point
    // straight to its right.
    const TestCamera& cam = kCameras[2];
    // A point in the camera's own plane, and an empty screen.
    Vector3 px = WorldToScreenPoint(cam.position + cam.Rotation() * Vector3::Right(), cam.position, cam.Rotation(),
                                    cam.projection, 1280, 720);
    EXPECT_TRUE(std::isfinite(px.x) && std::isfinite(px.y));
    Ray ray = ScreenPointToRay({10, 10, 0}, cam.position, cam.Rotation(), cam.projection, 0, 0);
    EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.y));
    EXPECT_NEAR(ray.direction.Magnitude(), 1.0f, 1e-5f);
    // An aspect ratio of 0, as a screen with no width would give.
    Matrix4x4 p = ProjectionMatrix(cam.projection, 0.0f);
    for (float v : p.m) EXPECT_TRUE(std::isfinite(v));
}

// A view of no size (a stage's orthographic size of 0, a field of view of 0)
// maps the world to the middle of the screen rather than dividing by zero.
TEST(CameraMath, ViewsOfNoSizeStayFinite) {
    // Both sizes are set to 0 in each round, so whichever one the projection uses is the
    // degenerate one.
    for (const bool orthographic : {true, false}) {
        CameraProjection proj;
        proj.orthographic = orthographic;
        proj.orthographicSize = 0;
        proj.fieldOfView = 0;
        const Matrix4x4 p = ProjectionMatrix(proj, 16.0f / 9);
        for (float v : p.m) EXPECT_TRUE(std::isfinite(v)) << orthographic;
        // The camera looks along +z from z = -10, so the point is 13 units ahead and only the
        // view's size is degenerate, not the depth.
        const Vector3 screen = WorldToScreenPoint({1, 2, 3}, {0, 0, -10}, Quaternion::Identity(), proj, 1280, 720);
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y)) << orthographic;
        const Ray ray = ScreenPointToRay({640, 360, 0}, {0, 0, -10}, Quaternion::Identity(), proj, 1280, 720);
        EXPECT_TRUE(std::isfinite(ray.direction.x) && std::isfinite(ray.origin.x)) << orthographic;
    }
}
