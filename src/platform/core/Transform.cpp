#include "platform/core/Transform.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace engine {
namespace {

float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    // fmod of a tiny negative gives 360 after the add; keep the range half-open.
    return r >= 360.0f ? 0.0f : r;
}

}  // namespace

Transform* Transform::Parent() const {
    GameObject* p = m_Owner ? m_Owner->Parent() : nullptr;
    return p ? &p->GetTransform() : nullptr;
}

void Transform::MarkDirty() {
    m_Dirty = true;
    m_InverseDirty = true;
    ++m_Version;
    if (m_Owner) {
        for (size_t i = 0; i < m_Owner->ChildCount(); ++i) {
            m_Owner->Child(i)->GetTransform().MarkDirty();
        }
    }
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_LocalPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    m_LocalRotation = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    m_LocalScale = s;
    MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (m_Dirty) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), m_LocalPosition) *
                          glm::mat4_cast(m_LocalRotation) *
                          glm::scale(glm::mat4(1.0f), m_LocalScale);
        const Transform* parent = Parent();
        m_World = parent ? parent->LocalToWorld() * local : local;
        m_Dirty = false;
    }
    return m_World;
}

glm::mat4 Transform::WorldToLocal() const {
    if (m_InverseDirty) {
        m_WorldInverse = glm::inverse(LocalToWorld());
        m_InverseDirty = false;
    }
    return m_WorldInverse;
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? glm::normalize(parent->Rotation() * m_LocalRotation) : m_LocalRotation;
}

glm::vec3 Transform::LossyScale() const {
    const glm::mat4& m = LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
            glm::length(glm::vec3(m[2]))};
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* parent = Parent();
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const glm::vec3& p, const glm::quat& q) {
    const Transform* parent = Parent();
    m_LocalPosition = parent ? parent->InverseTransformPoint(p) : p;
    m_LocalRotation = glm::normalize(parent ? glm::inverse(parent->Rotation()) * q : q);
    MarkDirty();
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::World) {
        SetPosition(Position() + delta);
    } else {
        SetPosition(Position() + TransformDirection(delta));
    }
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat r = QuatFromEuler(eulerDegrees);
    if (space == Space::Self) {
        SetLocalRotation(m_LocalRotation * r);
    } else {
        SetRotation(r * Rotation());
    }
}

glm::quat Transform::QuatFromEuler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 Transform::EulerFromQuat(const glm::quat& q) {
    // For M = Ry Rx Rz: M[1][2] = -sin x, M[0][2] = sin y cos x, M[2][2] = cos y cos x,
    // M[1][0] = sin z cos x, M[1][1] = cos z cos x (row, column). glm indexes [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: put the whole turn into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

}  // namespace engine
