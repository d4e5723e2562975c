#include "platform/Primitives.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;

int ClampSegments(int segments, int lo) { return std::clamp(segments, lo, 256); }
float FiniteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }
float ClampSize(float value, float fallback, float lo, float hi)
{
    return std::clamp(FiniteOr(value, fallback), lo, hi);
}

// Collects vertices and triangles. Triangles are turned to the engine's
// winding from the normals they were given, so builders only have to get the
// normals right; zero-area triangles (poles, collapsed rims) are dropped.
class MeshBuilder {
public:
    explicit MeshBuilder(std::string name) : m_mesh(std::make_shared<Mesh>()) { m_mesh->name = std::move(name); }

    uint32_t Vertex(Vector3 position, Vector3 normal, Vector2 uv)
    {
        m_mesh->positions.push_back(position);
        m_mesh->normals.push_back(normal.Normalized());
        m_mesh->uvs.push_back(uv);
        return static_cast<uint32_t>(m_mesh->positions.size() - 1);
    }

    void Triangle(uint32_t a, uint32_t b, uint32_t c)
    {
        const auto& p = m_mesh->positions;
        const auto& n = m_mesh->normals;
        const Vector3 ab = p[b] - p[a], ac = p[c] - p[a];
        const Vector3 face = Cross(ab, ac);
        // Relative test, so small shapes keep their triangles.
        if (face.SqrMagnitude() <= 1e-12f * ab.SqrMagnitude() * ac.SqrMagnitude()) return;
        if (Dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        m_mesh->indices.insert(m_mesh->indices.end(), {a, b, c});
    }

    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)  // a-b-c-d around the rim
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }

    // A (columns + 1) x (rows + 1) sheet of vertices from a surface function.
    using Surface = std::function<void(float u, float v, Vector3& position, Vector3& normal, Vector2& uv)>;
    void Sheet(int columns, int rows, const Surface& surface)
    {
        const uint32_t first = static_cast<uint32_t>(m_mesh->positions.size());
        for (int r = 0; r <= rows; ++r)
            for (int c = 0; c <= columns; ++c) {
                Vector3 position, normal;
                Vector2 uv;
                surface(float(c) / columns, float(r) / rows, position, normal, uv);
                Vertex(position, normal, uv);
            }
        auto at = [&](int c, int r) { return first + uint32_t(r * (columns + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) Quad(at(c, r), at(c + 1, r), at(c + 1, r + 1), at(c, r + 1));
    }

    // A flat disc of `segments` around a centre, facing `normal` (±y).
    void Disc(float y, float radius, int segments, Vector3 normal)
    {
        uint32_t centre = Vertex({0, y, 0}, normal, {0.5f, 0.5f});
        uint32_t first = static_cast<uint32_t>(m_mesh->positions.size());
        for (int i = 0; i < segments; ++i) {
            float a = 2 * kPi * i / segments;
            float x = std::cos(a) * radius, z = std::sin(a) * radius;
            Vertex({x, y, z}, normal, {x / (2 * radius) + 0.5f, z / (2 * radius) + 0.5f});
        }
        for (int i = 0; i < segments; ++i) Triangle(centre, first + i, first + (i + 1) % segments);
    }

    std::shared_ptr<Mesh> Finish() { return std::move(m_mesh); }

private:
    std::shared_ptr<Mesh> m_mesh;
};

// Face frames of a cube: outward normal, then the directions u and v run
// so that a texture reads the right way round from outside.
struct Face {
    Vector3 normal, right, up;
};
constexpr Face kCubeFaces[6] = {
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
};

std::shared_ptr<Mesh> BuildCube()
{
    MeshBuilder b("Cube");
    for (const Face& f : kCubeFaces)
        b.Sheet(1, 1, [&](float u, float v, Vector3& p, Vector3& n, Vector2& uv) {
            p = f.normal * 0.5f + f.right * (u - 0.5f) + f.up * (v - 0.5f);
            n = f.normal;
            uv = {u, v};
        });
    return b.Finish();
}

std::shared_ptr<Mesh> BuildPlane(float size, float tiles)
{
    MeshBuilder b("Plane");
    b.Sheet(1, 1, [&](float u, float v, Vector3& p, Vector3& n, Vector2& uv) {
        p = {(u - 0.5f) * size, 0, (v - 0.5f) * size};
        n = Vector3::Up();
        uv = {u * tiles, v * tiles};
    });
    return b.Finish();
}

std::shared_ptr<Mesh> BuildQuad()
{
    MeshBuilder b("Quad");
    b.Sheet(1, 1, [](float u, float v, Vector3& p, Vector3& n, Vector2& uv) {
        p = {u - 0.5f, v - 0.5f, 0};
        n = Vector3::Back();
        uv = {u, v};
    });
    return b.Finish();
}

std::shared_ptr<Mesh> BuildCylinder(int segments)
{
    MeshBuilder b("Cylinder");
    b.Sheet(segments, 1, [](float u, float v, Vector3& p, Vector3& n, Vector2& uv) {
        float a = 2 * kPi * u;
        n = {std::cos(a), 0, std::sin(a)};
        p = {n.x * 0.5f, v - 0.5f, n.z * 0.5f};
        uv = {u, v};
    });
    b.Disc(0.5f, 0.5f, segments, Vector3::Up());
    b.Disc(-0.5f, 0.5f, segments, Vector3::Down());
    return b.Finish();
}

std::shared_ptr<Mesh> BuildCone(int segments)
{
    MeshBuilder b("Cone");
    // Slant normal of a cone with radius 0.5 and height 1: (cos, 0.5, sin).
    auto slant = [](float a) { return Vector3{std::cos(a), 0.5f, std::sin(a)}; };
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * kPi * i / segments, a1 = 2 * kPi * (i + 1) / segments, mid = (a0 + a1) / 2;
        float u0 = float(i) / segments, u1 = float(i + 1) / segments;
        uint32_t apex = b.Vertex({0, 0.5f, 0}, slant(mid), {(u0 + u1) / 2, 1});
        uint32_t p0 = b.Vertex({std::cos(a0) * 0.5f, -0.5f, std::sin(a0) * 0.5f}, slant(a0), {u0, 0});
        uint32_t p1 = b.Vertex({std::cos(a1) * 0.5f, -0.5f, std::sin(a1) * 0.5f}, slant(a1), {u1, 0});
        b.Triangle(apex, p0, p1);
    }
    b.Disc(-0.5f, 0.5f, segments, Vector3::Down());
    return b.Finish();
}

std::shared_ptr<Mesh> BuildSphere(int segments)
{
    MeshBuilder b("Sphere");
    b.Sheet(segments, std::max(2, segments / 2), [](float u, float v, Vector3& p, Vector3& n, Vector2& uv) {
        float around = 2 * kPi * u, polar = kPi * v;
        n = {std::sin(polar) * std::cos(around), -std::cos(polar), std::sin(polar) * std::sin(around)};
        p = n * 0.5f;
        uv = {u, v};
    });
    return b.Finish();
}

std::shared_ptr<Mesh> BuildTorus(float major, float minor, int segments, int sides)
{
    MeshBuilder b("Torus");
    b.Sheet(segments, sides, [&](float u, float v, Vector3& p, Vector3& n, Vector2& uv) {
        float around = 2 * kPi * u, tube = 2 * kPi * v;
        Vector3 centre{std::cos(around) * major, 0, std::sin(around) * major};
        n = {std::cos(tube) * std::cos(around), std::sin(tube), std::cos(tube) * std::sin(around)};
        p = centre + n * minor;
        uv = {u, v};
    });
    return b.Finish();
}

// Rounded box: a cube sheet per face whose vertices crowd towards the edges,
// pushed out onto a sphere of radius `bevel` around the inner box.
std::shared_ptr<Mesh> BuildRoundedBox(float bevel, int bevelSegments)
{
    if (bevel < 1e-4f) return BuildCube();
    // Positions along one face axis (0..1): the bevel zones, spaced so each
    // step turns the normal by the same angle, and the flat middle.
    std::vector<float> stops;
    for (int i = 0; i <= bevelSegments; ++i)
        stops.push_back(bevel * (1 - std::tan(kPi / 4 * float(bevelSegments - i) / bevelSegments)));
    for (int i = bevelSegments; i >= 0; --i) {
        float s = 1 - bevel * (1 - std::tan(kPi / 4 * float(bevelSegments - i) / bevelSegments));
        if (s > stops.back() + 1e-6f) stops.push_back(s);
    }
    const int steps = static_cast<int>(stops.size()) - 1;
    auto stop = [&](float t) { return stops[std::clamp(int(std::lround(t * steps)), 0, steps)]; };

    MeshBuilder b("RoundedBox");
    const float inner = 0.5f - bevel;
    for (const Face& f : kCubeFaces)
        b.Sheet(steps, steps, [&](float u, float v, Vector3& p, Vector3& n, Vector2& uv) {
            float su = stop(u), sv = stop(v);
            Vector3 onCube = f.normal * 0.5f + f.right * (su - 0.5f) + f.up * (sv - 0.5f);
            Vector3 core{std::clamp(onCube.x, -inner, inner), std::clamp(onCube.y, -inner, inner),
                         std::clamp(onCube.z, -inner, inner)};
            n = (onCube - core).Normalized();
            p = core + n * bevel;
            uv = {su, sv};
        });
    return b.Finish();
}

std::shared_ptr<Mesh> BuildArrow(float thickness)
{
    // Outline counter-clockwise seen from above (x right, z up the page).
    const Vector2 outline[] = {{-0.15f, -0.5f}, {0.15f, -0.5f}, {0.15f, 0.05f}, {0.4f, 0.05f},
                               {0.0f, 0.5f},    {-0.4f, 0.05f}, {-0.15f, 0.05f}};
    constexpr int kCount = 7;
    // Shaft as two triangles, head as one (the outline is not convex).
    const int fans[][3] = {{0, 1, 2}, {0, 2, 6}, {3, 4, 5}};

    MeshBuilder b("Arrow");
    auto cap = [&](float y, Vector3 normal) {
        uint32_t first = 0;
        for (int i = 0; i < kCount; ++i) {
            uint32_t index = b.Vertex({outline[i].x, y, outline[i].y}, normal,
                                      {outline[i].x + 0.5f, outline[i].y + 0.5f});
            if (i == 0) first = index;
        }
        for (const auto& t : fans) b.Triangle(first + t[0], first + t[1], first + t[2]);
    };
    if (thickness <= 0) {
        cap(0, Vector3::Up());
        return b.Finish();
    }
    cap(thickness, Vector3::Up());
    cap(0, Vector3::Down());
    float along = 0;
    for (int i = 0; i < kCount; ++i) {
        Vector2 a = outline[i], c = outline[(i + 1) % kCount];
        Vector2 d = c - a;
        Vector3 out = Vector3{d.y, 0, -d.x}.Normalized();
        float next = along + d.Magnitude();
        uint32_t a0 = b.Vertex({a.x, 0, a.y}, out, {along, 0});
        uint32_t c0 = b.Vertex({c.x, 0, c.y}, out, {next, 0});
        uint32_t c1 = b.Vertex({c.x, thickness, c.y}, out, {next, 1});
        uint32_t a1 = b.Vertex({a.x, thickness, a.y}, out, {along, 1});
        b.Quad(a0, c0, c1, a1);
        along = next;
    }
    return b.Finish();
}

std::shared_ptr<Mesh> BuildPetal(float length, float width, float cup, int segments)
{
    const float half = width / 2;
    // Narrow at the base, widest past the middle, rounded at the tip.
    // (sin(pi) comes out a hair below zero in floats; pow of that is NaN.)
    auto halfWidth = [&](float s) {
        return half * std::pow(std::max(0.0f, std::sin(kPi * std::pow(s, 0.8f))), 0.7f);
    };
    auto surface = [&](float s, float t) {
        float w = halfWidth(s);
        float rise = cup * length * (0.35f * t * t * (w / half) + 0.4f * s * s);
        return Vector3{t * w, rise, s * length};
    };
    auto normalAt = [&](float s, float t) {
        // The outline pinches to a point at both ends; sample just inside.
        s = std::clamp(s, 0.02f, 0.98f);
        const float e = 1e-3f;
        Vector3 ds = surface(s + e, t) - surface(s - e, t);
        Vector3 dt = surface(s, std::min(t + e, 1.0f)) - surface(s, std::max(t - e, -1.0f));
        Vector3 n = Cross(ds, dt).Normalized();
        return n.y < 0 ? -n : n;
    };

    MeshBuilder b("Petal");
    for (float side : {1.0f, -1.0f})
        b.Sheet(std::max(2, segments / 2), segments, [&](float u, float v, Vector3& p, Vector3& n, Vector2& uv) {
            float t = u * 2 - 1;
            p = surface(v, t);
            n = normalAt(v, t) * side;
            uv = {u, v};
        });
    return b.Finish();
}

// One mesh per parameter set, shared by every caller that asks for it.
std::shared_ptr<Mesh> Cached(const std::string& key, const std::function<std::shared_ptr<Mesh>()>& build)
{
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    std::lock_guard lock(mutex);
    auto& slot = cache[key];
    if (!slot) slot = build();
    return slot;
}

template <class... Args>
std::string Key(const char* shape, Args... args)
{
    std::ostringstream out;
    out << shape;
    ((out << ':' << args), ...);
    return out.str();
}

}  // namespace

std::shared_ptr<Mesh> Primitives::Cube() { return Cached("Cube", BuildCube); }

std::shared_ptr<Mesh> Primitives::Plane(float size, float uvTiles)
{
    size = ClampSize(size, 1, 1e-4f, 1e4f);
    uvTiles = ClampSize(uvTiles, 1, -1e4f, 1e4f);
    return Cached(Key("Plane", size, uvTiles), [=] { return BuildPlane(size, uvTiles); });
}

std::shared_ptr<Mesh> Primitives::Quad() { return Cached("Quad", BuildQuad); }

std::shared_ptr<Mesh> Primitives::Cylinder(int segments)
{
    segments = ClampSegments(segments, 3);
    return Cached(Key("Cylinder", segments), [=] { return BuildCylinder(segments); });
}

std::shared_ptr<Mesh> Primitives::Cone(int segments)
{
    segments = ClampSegments(segments, 3);
    return Cached(Key("Cone", segments), [=] { return BuildCone(segments); });
}

std::shared_ptr<Mesh> Primitives::Sphere(int segments)
{
    segments = ClampSegments(segments, 4);
    return Cached(Key("Sphere", segments), [=] { return BuildSphere(segments); });
}

std::shared_ptr<Mesh> Primitives::Torus(float majorRadius, float minorRadius, int segments, int sides)
{
    majorRadius = ClampSize(majorRadius, 0.35f, 1e-4f, 1e4f);
    minorRadius = ClampSize(minorRadius, 0.15f, 1e-4f, majorRadius);
    segments = ClampSegments(segments, 3);
    sides = ClampSegments(sides, 3);
    return Cached(Key("Torus", majorRadius, minorRadius, segments, sides),
                  [=] { return BuildTorus(majorRadius, minorRadius, segments, sides); });
}

std::shared_ptr<Mesh> Primitives::RoundedBox(float bevel, int bevelSegments)
{
    bevel = ClampSize(bevel, 0.1f, 0, 0.5f);
    bevelSegments = ClampSegments(bevelSegments, 1);
    return Cached(Key("RoundedBox", bevel, bevelSegments), [=] { return BuildRoundedBox(bevel, bevelSegments); });
}

std::shared_ptr<Mesh> Primitives::Arrow(float thickness)
{
    thickness = ClampSize(thickness, 0.06f, 0, 1e4f);
    return Cached(Key("Arrow", thickness), [=] { return BuildArrow(thickness); });
}

std::shared_ptr<Mesh> Primitives::Petal(float length, float width, float cup, int segments)
{
    length = ClampSize(length, 0.5f, 1e-4f, 1e4f);
    width = ClampSize(width, 0.28f, 1e-4f, 1e4f);
    cup = ClampSize(cup, 0.25f, -10, 10);
    segments = ClampSegments(segments, 2);
    return Cached(Key("Petal", length, width, cup, segments), [=] { return BuildPetal(length, width, cup, segments); });
}

std::shared_ptr<Mesh> Primitives::Clone(const Mesh& mesh)
{
    auto copy = std::make_shared<Mesh>(mesh);
    copy->id = NextRenderResourceId();
    copy->version = 0;
    return copy;
}

}  // namespace platform
