#include "platform/Transform.h"

#include "platform/GameObject.h"

namespace platform {

Transform* Transform::ParentTransform() const {
    GameObject* parent = m_owner.parent();
    return parent ? &parent->transform() : nullptr;
}

Matrix4x4 Transform::LocalToWorld() const {
    Matrix4x4 local = LocalMatrix();
    const Transform* parent = ParentTransform();
    return parent ? parent->LocalToWorld() * local : local;
}

Vector3 Transform::position() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->LocalToWorld().MultiplyPoint3x4(localPosition) : localPosition;
}

Quaternion Transform::rotation() const {
    const Transform* parent = ParentTransform();
    return parent ? parent->rotation() * localRotation : localRotation;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* parent = ParentTransform();
    localPosition = parent ? parent->WorldToLocal().MultiplyPoint3x4(world) : world;
}

void Transform::SetRotation(Quaternion world) {
    const Transform* parent = ParentTransform();
    localRotation = parent ? (parent->rotation().Inverse() * world).Normalized() : world;
}

void Transform::RotateAround(Vector3 worldAxis, float degrees) {
    SetRotation((Quaternion::AngleAxis(degrees, worldAxis) * rotation()).Normalized());
}

}  // namespace platform
