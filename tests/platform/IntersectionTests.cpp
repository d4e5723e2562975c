#include <gtest/gtest.h>

#include "platform/CameraMath.h"
#include "platform/Intersections.h"

using namespace platform;

namespace {

Ray MakeRay(Vector3 origin, Vector3 direction) { return {origin, direction.Normalized()}; }

}  // namespace

TEST(IntersectionTest, RayBoxReturnsTheNearestEntry)
{
    const Matrix4x4 unit = Matrix4x4::Identity();
    const Matrix4x4 turned45 = Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(0, 45, 0), Vector3::One());
    const Matrix4x4 wide = Matrix4x4::Scale({2, 1, 1});
    const Matrix4x4 placed = Matrix4x4::TRS({3, 0, 0}, Quaternion::Identity(), {2, 2, 2});
    const Matrix4x4 flat = Matrix4x4::Scale({1, 0, 1});
    const float corner = 0.70710678f;  // half diagonal of a unit square
    struct Case { const char* what; Matrix4x4 box; Vector3 center; Vector3 size; Ray ray; std::optional<float> t; };
    const Case cases[] = {
        {"front face", unit, {}, Vector3::One(), MakeRay({0, 0, -5}, Vector3::Forward()), 4.5f},
        {"from the far side enters the far face", unit, {}, Vector3::One(), MakeRay({0, 0, 5}, Vector3::Back()), 4.5f},
        {"diagonal", unit, {}, {2, 2, 2}, MakeRay({-3, -3, 0}, {1, 1, 0}), std::sqrt(8.0f)},
        {"passes beside", unit, {}, Vector3::One(), MakeRay({2, 0, -5}, Vector3::Forward()), std::nullopt},
        {"parallel to a face, outside it", unit, {}, Vector3::One(), MakeRay({0, 0.6f, -5}, Vector3::Forward()), std::nullopt},
        {"box behind the origin", unit, {}, Vector3::One(), MakeRay({0, 0, 5}, Vector3::Forward()), std::nullopt},
        {"origin inside", unit, {}, Vector3::One(), MakeRay({0.1f, 0.2f, 0}, {1, 2, 3}), 0.0f},
        {"rotated: corner comes first", turned45, {}, Vector3::One(), MakeRay({0, 0, -5}, Vector3::Forward()), 5 - corner},
        {"rotated: hits where the axis box misses", turned45, {}, Vector3::One(), MakeRay({0.6f, 0, -5}, Vector3::Forward()),
         5 - (corner - 0.6f)},
        {"rotated: misses past the corner", turned45, {}, Vector3::One(), MakeRay({0.75f, 0, -5}, Vector3::Forward()),
         std::nullopt},
        {"scaled wider", wide, {}, Vector3::One(), MakeRay({0.9f, 0, -5}, Vector3::Forward()), 4.5f},
        {"scaled: distance is in world units", wide, {}, Vector3::One(), MakeRay({-5, 0, 0}, Vector3::Right()), 4.0f},
        {"offset centre, moved and scaled", placed, {0, 1, 0}, Vector3::One(), MakeRay({3, 2, -5}, Vector3::Forward()), 4.0f},
        {"offset centre: the untransformed spot is empty", placed, {0, 1, 0}, Vector3::One(),
         MakeRay({0, 0, -5}, Vector3::Forward()), std::nullopt},
        {"flattened by a zero scale", flat, {}, Vector3::One(), MakeRay({0, 5, 0}, Vector3::Down()), std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> t = RayBox(c.ray, c.box, c.center, c.size);
        ASSERT_EQ(t.has_value(), c.t.has_value()) << c.what;
        if (t) {
            EXPECT_NEAR(*t, *c.t, 1e-4f) << c.what;
        }
    }
}

TEST(IntersectionTest, RayPlaneHitsTheBoardAndRespectsSides)
{
    // The board: 10 x 10 cells centred under (5, 0, 5), facing up.
    const Matrix4x4 board = Matrix4x4::TRS({5, 0, 5}, Quaternion::Identity(), Vector3::One());
    const Vector2 boardSize{10, 10};
    // A wall facing +z (local +y turned by Euler(90, 0, 0)), stretched twice as wide.
    const Matrix4x4 wall = Matrix4x4::TRS({0, 0, 0}, Quaternion::Euler(90, 0, 0), {2, 1, 1});
    struct Case { const char* what; Matrix4x4 plane; Vector2 size; bool twoSided; Ray ray; std::optional<float> t; };
    const Case cases[] = {
        {"straight down onto a cell", board, boardSize, true, MakeRay({3, 5, 7}, Vector3::Down()), 5.0f},
        {"slanted", board, boardSize, true, MakeRay({1, 4, 1}, {3, -4, 0}), 5.0f},
        {"on the edge still counts", board, boardSize, true, MakeRay({10, 2, 0}, Vector3::Down()), 2.0f},
        {"beyond the board", board, boardSize, true, MakeRay({12, 5, 5}, Vector3::Down()), std::nullopt},
        {"unbounded plane", board, {INFINITY, INFINITY}, true, MakeRay({120, 5, -40}, Vector3::Down()), 5.0f},
        {"from below, two-sided", board, boardSize, true, MakeRay({5, -1, 5}, Vector3::Up()), 1.0f},
        {"from below, one-sided", board, boardSize, false, MakeRay({5, -1, 5}, Vector3::Up()), std::nullopt},
        {"from above, one-sided", board, boardSize, false, MakeRay({5, 1, 5}, Vector3::Down()), 1.0f},
        {"pointing away", board, boardSize, true, MakeRay({5, 1, 5}, Vector3::Up()), std::nullopt},
        {"parallel", board, boardSize, true, MakeRay({5, 1, 5}, Vector3::Right()), std::nullopt},
        {"wall from its front", wall, {1, 1}, false, MakeRay({0.8f, 0, 5}, Vector3::Back()), 5.0f},
        {"wall from its back, one-sided", wall, {1, 1}, false, MakeRay({0, 0, -5}, Vector3::Forward()), std::nullopt},
        {"wall from its back, two-sided", wall, {1, 1}, true, MakeRay({0, 0, -5}, Vector3::Forward()), 5.0f},
        {"wall: past its scaled width", wall, {1, 1}, true, MakeRay({1.2f, 0, 5}, Vector3::Back()), std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<float> t = RayPlane(c.ray, c.plane, c.size, c.twoSided);
        ASSERT_EQ(t.has_value(), c.t.has_value()) << c.what;
        if (t) {
            EXPECT_NEAR(*t, *c.t, 1e-4f) << c.what;
        }
    }
}

TEST(IntersectionTest, TappingACellOnScreenFindsThatCell)
{
    const Vector3 camPos{1, 6, 1};
    const Quaternion camRot = Quaternion::Euler(45, 45, 0);
    const CameraProjection ortho{true, 60.0f, 5.0f, 0.3f, 1000.0f};
    const Matrix4x4 board = Matrix4x4::TRS({5, 0, 5}, Quaternion::Identity(), Vector3::One());
    for (Vector3 cell : {Vector3{7, 0, 2}, Vector3{0.5f, 0, 9.5f}, Vector3{5, 0, 5}}) {
        Vector3 px = WorldToScreenPoint(cell, camPos, camRot, ortho, 1280, 720);
        Ray ray = ScreenPointToRay(px, camPos, camRot, ortho, 1280, 720);
        std::optional<float> t = RayPlane(ray, board, {10, 10});
        ASSERT_TRUE(t.has_value());
        EXPECT_LT(Distance(ray.GetPoint(*t), cell), 1e-3f);
        // A unit block standing on the cell is hit on its top, before the board.
        Matrix4x4 block = Matrix4x4::TRS(cell + Vector3{0, 0.5f, 0}, Quaternion::Identity(), Vector3::One());
        std::optional<float> blockT = RayBox(ray, block, {}, Vector3::One());
        ASSERT_TRUE(blockT.has_value());
        EXPECT_LT(*blockT, *t);
    }
}
