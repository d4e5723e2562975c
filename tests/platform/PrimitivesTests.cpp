#include "platform/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// Volume enclosed by a closed mesh, positive when its triangles face outward
// with the engine's winding (Cross(b - a, c - a) along the outside).
float SignedVolume(const Mesh& mesh)
{
    double sum = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                c = mesh.positions[mesh.indices[i + 2]];
        sum += Dot(a, Cross(b, c));
    }
    return float(sum / 6.0);
}

float Area(const Mesh& mesh)
{
    double sum = 0;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        Vector3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                c = mesh.positions[mesh.indices[i + 2]];
        sum += Cross(b - a, c - a).Magnitude() / 2;
    }
    return float(sum);
}

struct ShapeCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> build;
    bool closed;
    float expected;  // volume when closed, area otherwise
    float tolerance; // relative: tessellation loses a little
};

TEST(PrimitivesTest, ShapesAreWellFormedFaceOutwardAndHaveTheirSize)
{
    const float torusVolume = 2 * kPi * kPi * 0.35f * 0.15f * 0.15f;
    // Rounded box: its inner box of side a grown by a ball of radius r.
    const float r = 0.1f, a = 1 - 2 * r;
    const float roundedVolume = a * a * a + 6 * a * a * r + 3 * kPi * a * r * r + 4.0f / 3 * kPi * r * r * r;
    const std::vector<ShapeCase> cases = {
        {"cube", [] { return Primitives::Cube(); }, true, 1.0f, 1e-4f},
        {"plane", [] { return Primitives::Plane(3, 2); }, false, 9.0f, 1e-4f},
        {"quad", [] { return Primitives::Quad(); }, false, 1.0f, 1e-4f},
        {"cylinder", [] { return Primitives::Cylinder(48); }, true, kPi * 0.25f, 0.01f},
        {"cone", [] { return Primitives::Cone(48); }, true, kPi * 0.25f / 3, 0.01f},
        {"sphere", [] { return Primitives::Sphere(48); }, true, 4.0f / 3 * kPi * 0.125f, 0.01f},
        {"torus", [] { return Primitives::Torus(0.35f, 0.15f, 48, 24); }, true, torusVolume, 0.02f},
        {"rounded box", [] { return Primitives::RoundedBox(0.1f, 6); }, true, roundedVolume, 0.01f},
        {"square rounded box", [] { return Primitives::RoundedBox(0, 3); }, true, 1.0f, 1e-4f},
        {"arrow", [] { return Primitives::Arrow(0.1f); }, true, 0.345f * 0.1f, 1e-3f},
        {"flat arrow", [] { return Primitives::Arrow(0); }, false, 0.345f, 1e-3f},
        {"petal", [] { return Primitives::Petal(); }, false, 0, 0},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto mesh = c.build();
        ASSERT_TRUE(mesh);
        ASSERT_FALSE(mesh->positions.empty());
        ASSERT_EQ(mesh->normals.size(), mesh->positions.size());
        ASSERT_EQ(mesh->uvs.size(), mesh->positions.size());
        ASSERT_FALSE(mesh->indices.empty());
        ASSERT_EQ(mesh->indices.size() % 3, 0u);
        for (uint32_t index : mesh->indices) ASSERT_LT(index, mesh->positions.size());
        for (Vector3 p : mesh->positions) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        for (Vector3 n : mesh->normals) ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f);

        // Every triangle's winding agrees with the normals it carries, so
        // back-face culling keeps the side the lighting is for.
        int disagreeing = 0;
        for (size_t i = 0; i < mesh->indices.size(); i += 3) {
            uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], cc = mesh->indices[i + 2];
            Vector3 face = Cross(mesh->positions[b] - mesh->positions[a], mesh->positions[cc] - mesh->positions[a]);
            if (Dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[cc]) <= 0) ++disagreeing;
        }
        EXPECT_EQ(disagreeing, 0);

        if (c.expected == 0) continue;
        // A closed shape whose normals pointed inwards would come out
        // negative here, and a missing face would show as lost volume.
        const float measured = c.closed ? SignedVolume(*mesh) : Area(*mesh);
        EXPECT_NEAR(measured, c.expected, c.expected * c.tolerance);
    }
}

TEST(PrimitivesTest, FlatShapesFaceTheirDocumentedSide)
{
    for (Vector3 n : Primitives::Plane()->normals) EXPECT_EQ(n, Vector3::Up());
    for (Vector3 n : Primitives::Quad()->normals) EXPECT_EQ(n, Vector3::Back());
    // A petal is shaded from both sides: as many normals up as down.
    int up = 0, down = 0;
    for (Vector3 n : Primitives::Petal()->normals) (n.y > 0 ? up : down)++;
    EXPECT_EQ(up, down);
    // The plane's uvs tile as asked.
    float maxU = 0;
    for (Vector2 uv : Primitives::Plane(2, 4)->uvs) maxU = std::max(maxU, uv.x);
    EXPECT_FLOAT_EQ(maxU, 4.0f);
}

TEST(PrimitivesTest, SharesOneMeshPerParameterSetAndClonesIndependently)
{
    EXPECT_EQ(Primitives::RoundedBox(0.1f, 3), Primitives::RoundedBox(0.1f, 3));
    EXPECT_NE(Primitives::RoundedBox(0.1f, 3), Primitives::RoundedBox(0.2f, 3));
    EXPECT_NE(Primitives::Sphere(16), Primitives::Sphere(24));

    auto shared = Primitives::Cube();
    auto copy = Primitives::Clone(*shared);
    EXPECT_NE(copy->id, shared->id);  // the renderer must not mistake it for the shared one
    copy->positions[0] = {9, 9, 9};
    EXPECT_NE(Primitives::Cube()->positions[0], copy->positions[0]);
}

TEST(PrimitivesTest, OutOfRangeParametersStillGiveUsableMeshes)
{
    const std::vector<std::shared_ptr<Mesh>> meshes = {
        Primitives::Sphere(-5),        Primitives::Cylinder(0),         Primitives::Cone(1000000),
        Primitives::Torus(-1, 5, 0, 0), Primitives::RoundedBox(2, 0),   Primitives::Plane(NAN, INFINITY),
        Primitives::Petal(0, -1, 0, 0), Primitives::Arrow(-1),
    };
    for (const auto& mesh : meshes) {
        ASSERT_TRUE(mesh);
        EXPECT_FALSE(mesh->indices.empty()) << mesh->name;
        EXPECT_LE(mesh->positions.size(), 300000u) << mesh->name;
        for (Vector3 p : mesh->positions) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << mesh->name;
    }
}

}  // namespace
}  // namespace platform
