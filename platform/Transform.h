#pragma once
// Transform: local position, rotation and scale of a GameObject relative to
// its parent, with world-space accessors computed through the parent chain.
#include "platform/Math.h"

namespace platform {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};

    Matrix4x4 LocalMatrix() const { return Matrix4x4::TRS(localPosition, localRotation, localScale); }
    Matrix4x4 LocalToWorld() const;
    Matrix4x4 WorldToLocal() const { return LocalToWorld().Inverse(); }

    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    // Turns about an axis given in world space, by degrees.
    void RotateAround(Vector3 worldAxis, float degrees);

    GameObject& gameObject() const { return m_owner; }

private:
    GameObject& m_owner;
    Transform* ParentTransform() const;
};

}  // namespace platform
