#include "platform/CameraMath.h"

namespace platform {

namespace {

// 1 / v, or 0 where v is 0 or not finite: a view of no size (a stage's
// orthographic size of 0) maps everything to the middle of the screen
// instead of dividing by zero.
float Reciprocal(float v) { return v != 0.0f && std::isfinite(v) ? 1.0f / v : 0.0f; }

float AspectOf(float screenW, float screenH) { return screenH > 0.0f && screenW > 0.0f ? screenW / screenH : 1.0f; }

// Half extents of the view at one unit in front of a perspective camera, or of the
// whole view for an orthographic one.
Vector2 HalfExtents(const CameraProjection& proj, float aspect)
{
    float halfH = proj.orthographic ? proj.orthographicSize : std::tan(proj.fieldOfView * 0.5f * Deg2Rad);
    return {halfH * aspect, halfH};
}

// Pixel -> normalised device coordinates (-1..1 across the screen).
Vector2 PixelToNdc(Vector3 px, float screenW, float screenH)
{
    float w = screenW > 0.0f ? screenW : 1.0f;
    float h = screenH > 0.0f ? screenH : 1.0f;
    return {px.x / w * 2.0f - 1.0f, px.y / h * 2.0f - 1.0f};
}

// Camera-local point (x right, y up, z forward) shown at ndc, depth units in front.
Vector3 LocalPointAt(Vector2 ndc, float depth, const CameraProjection& proj, float aspect)
{
    Vector2 half = HalfExtents(proj, aspect);
    float reach = proj.orthographic ? 1.0f : depth;
    return {ndc.x * half.x * reach, ndc.y * half.y * reach, depth};
}

}  // namespace

Matrix4x4 ViewMatrix(Vector3 cameraPos, Quaternion cameraRot)
{
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(cameraPos, cameraRot.Normalized(), Vector3::One());
    return Matrix4x4::Scale({1, 1, -1}) * cameraToWorld.Inverse();
}

Matrix4x4 ProjectionMatrix(const CameraProjection& proj, float aspect)
{
    if (!(aspect > 0.0f)) aspect = 1.0f;
    const float n = proj.nearClip, f = proj.farClip;
    const float depth = f != n ? f - n : 1.0f;
    Matrix4x4 p;
    if (proj.orthographic) {
        Vector2 half = HalfExtents(proj, aspect);
        p(0, 0) = Reciprocal(half.x);
        p(1, 1) = Reciprocal(half.y);
        p(2, 2) = -2.0f / depth;
        p(2, 3) = -(f + n) / depth;
        p(3, 3) = 1.0f;
    } else {
        float cot = Reciprocal(std::tan(proj.fieldOfView * 0.5f * Deg2Rad));
        p(0, 0) = cot / aspect;
        p(1, 1) = cot;
        p(2, 2) = -(f + n) / depth;
        p(2, 3) = -2.0f * f * n / depth;
        p(3, 2) = -1.0f;
    }
    return p;
}

Ray ScreenPointToRay(Vector3 screenPx, Vector3 camPos, Quaternion camRot, const CameraProjection& proj,
                     float screenW, float screenH)
{
    const float aspect = AspectOf(screenW, screenH);
    const Quaternion rot = camRot.Normalized();
    Vector3 local = LocalPointAt(PixelToNdc(screenPx, screenW, screenH), proj.nearClip, proj, aspect);
    Vector3 origin = camPos + rot * local;
    Vector3 direction = proj.orthographic ? rot * Vector3::Forward() : (rot * local).Normalized();
    if (direction == Vector3::Zero()) direction = rot * Vector3::Forward();  // near clip of 0
    return {origin, direction.Normalized()};
}

Vector3 WorldToScreenPoint(Vector3 world, Vector3 camPos, Quaternion camRot, const CameraProjection& proj,
                           float screenW, float screenH)
{
    const float aspect = AspectOf(screenW, screenH);
    Vector3 local = camRot.Normalized().Inverse() * (world - camPos);
    Vector2 half = HalfExtents(proj, aspect);
    float reach = 1.0f;
    if (!proj.orthographic) {
        // A point in the camera's own plane has no projection; keep the result finite.
        constexpr float tiny = 1e-6f;
        reach = std::fabs(local.z) > tiny ? local.z : (local.z < 0.0f ? -tiny : tiny);
    }
    float ndcX = local.x * Reciprocal(half.x * reach);
    float ndcY = local.y * Reciprocal(half.y * reach);
    return {(ndcX + 1.0f) * 0.5f * screenW, (ndcY + 1.0f) * 0.5f * screenH, local.z};
}

Vector3 ScreenToWorldPoint(Vector3 screen, Vector3 camPos, Quaternion camRot, const CameraProjection& proj,
                           float screenW, float screenH)
{
    const float aspect = AspectOf(screenW, screenH);
    Vector3 local = LocalPointAt(PixelToNdc(screen, screenW, screenH), screen.z, proj, aspect);
    return camPos + camRot.Normalized() * local;
}

}  // namespace platform
