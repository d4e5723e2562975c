#include "platform/Intersections.h"

namespace platform {

namespace {

// The ray in a shape's local space. The direction is transformed but not renormalised,
// so a local t is the same t along the world ray.
std::optional<Ray> ToLocal(const Ray& ray, const Matrix4x4& localToWorld)
{
    float det = localToWorld.Determinant();
    if (det == 0.0f || !std::isfinite(det)) return std::nullopt;
    Matrix4x4 worldToLocal = localToWorld.Inverse();
    return Ray{worldToLocal.MultiplyPoint3x4(ray.origin), worldToLocal.MultiplyVector(ray.direction)};
}

// Narrows [tEnter, tExit] to where the ray lies between lo and hi along one axis.
bool ClipSlab(float origin, float dir, float lo, float hi, float& tEnter, float& tExit)
{
    if (dir == 0.0f) return origin >= lo && origin <= hi;
    float t0 = (lo - origin) / dir;
    float t1 = (hi - origin) / dir;
    if (t0 > t1) std::swap(t0, t1);
    tEnter = std::max(tEnter, t0);
    tExit = std::min(tExit, t1);
    return tEnter <= tExit;
}

}  // namespace

std::optional<float> RayBox(const Ray& ray, const Matrix4x4& boxLocalToWorld, Vector3 boxCenter, Vector3 boxSize)
{
    std::optional<Ray> local = ToLocal(ray, boxLocalToWorld);
    if (!local) return std::nullopt;
    Vector3 half{std::fabs(boxSize.x) * 0.5f, std::fabs(boxSize.y) * 0.5f, std::fabs(boxSize.z) * 0.5f};
    Vector3 lo = boxCenter - half, hi = boxCenter + half;
    float tEnter = 0.0f;  // hits behind the origin do not count
    float tExit = INFINITY;
    const Vector3 o = local->origin, d = local->direction;
    if (!ClipSlab(o.x, d.x, lo.x, hi.x, tEnter, tExit)) return std::nullopt;
    if (!ClipSlab(o.y, d.y, lo.y, hi.y, tEnter, tExit)) return std::nullopt;
    if (!ClipSlab(o.z, d.z, lo.z, hi.z, tEnter, tExit)) return std::nullopt;
    if (!std::isfinite(tEnter)) return std::nullopt;
    return tEnter;
}

std::optional<float> RayPlane(const Ray& ray, const Matrix4x4& planeLocalToWorld, Vector2 planeSize, bool twoSided)
{
    std::optional<Ray> local = ToLocal(ray, planeLocalToWorld);
    if (!local) return std::nullopt;
    const Vector3 o = local->origin, d = local->direction;
    if (std::fabs(d.y) < 1e-9f) return std::nullopt;  // parallel
    if (!twoSided && d.y > 0.0f) return std::nullopt;   // coming from behind
    float t = -o.y / d.y;
    if (!(t >= 0.0f) || !std::isfinite(t)) return std::nullopt;
    Vector3 hit = local->GetPoint(t);
    if (std::fabs(hit.x) > std::fabs(planeSize.x) * 0.5f) return std::nullopt;
    if (std::fabs(hit.z) > std::fabs(planeSize.y) * 0.5f) return std::nullopt;
    return t;
}

}  // namespace platform
