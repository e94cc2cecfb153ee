#pragma once
// Position, rotation and scale of a GameObject, local to its parent. World values are derived
// and cached; changing a local value marks this transform and its descendants dirty.
// Euler angles are in degrees and follow the content convention: applied Z, then X, then Y
// (rotation = Ry * Rx * Rz); read back in [0, 360).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject* owner) : m_Owner(owner) {}

    GameObject* GetGameObject() const { return m_Owner; }
    Transform* Parent() const;

    const glm::vec3& LocalPosition() const { return m_LocalPosition; }
    const glm::quat& LocalRotation() const { return m_LocalRotation; }
    const glm::vec3& LocalScale() const { return m_LocalScale; }
    glm::vec3 LocalEulerAngles() const { return EulerFromQuat(m_LocalRotation); }
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuatFromEuler(degrees)); }

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
    // Scale of the world matrix along this object's axes (exact without skew).
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    // Both at once: the same values as SetPosition then SetRotation, one change.
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuatFromEuler(degrees)); }

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);

    // Bumped on every change of this transform or an ancestor: lets systems (physics) notice
    // that code moved an object.
    uint64_t Version() const { return m_Version; }

    static glm::quat QuatFromEuler(const glm::vec3& degrees);
    static glm::vec3 EulerFromQuat(const glm::quat& q);

    // Called by GameObject when the parent changes.
    void MarkDirty();

private:
    GameObject* m_Owner;
    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    mutable glm::mat4 m_World{1.0f};
    mutable bool m_Dirty = true;
    // The inverse of m_World, kept until the next change (children ask for it one by one).
    mutable glm::mat4 m_WorldInverse{1.0f};
    mutable bool m_InverseDirty = true;
    uint64_t m_Version = 0;
};

}  // namespace engine
