#pragma once
// Scene type "RigidBody": makes its object (with the colliders on it and on its descendants
// that have no body of their own) move under physics. Scene fields:
//   "mass" (1), "drag" (0), "angularDrag" (0.05), "useGravity" (true), "isKinematic" (false),
//   "detectCollisions" (true), "constraints" (bit set: 2/4/8 freeze position x/y/z,
//   16/32/64 freeze rotation x/y/z).
//
// Dynamic bodies: the step writes their pose into the transform (sleeping ones are left alone).
// Setting the transform by code teleports the body; velocity is kept.
// Kinematic bodies: moved by a KinematicMover on the object if there is one, else they follow
// their transform (see KinematicMover.h); MovePosition/MoveRotation set the pose to reach by
// the end of the next tick. Either way what they touch is pushed and carried.
// The centre of mass is the object's origin. Colliders of several layers on one body share
// the pairs of the body's own layer.
//
// While the object is inactive the body is out of the world; velocity and sleep state are
// kept and apply again when it comes back. With no physics world (no engine) the component
// only stores its values. Forces added between steps act during the next tick.
// Main thread only, never from inside a KinematicMover; contact callbacks run after the step
// and may call all of it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/core/Component.h"

namespace engine {

namespace physics_detail {
struct BodyState;
struct Access;
}  // namespace physics_detail

enum class ForceMode {
    Force,           // mass * distance / s^2, spread over the next tick
    Acceleration,    // distance / s^2 whatever the mass, over the next tick
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s whatever the mass, at once
};

class RigidBody : public ComponentT<RigidBody> {
public:
    static constexpr std::string_view kTypeName = "RigidBody";

    enum Constraint : int {
        kFreezePositionX = 2,
        kFreezePositionY = 4,
        kFreezePositionZ = 8,
        kFreezeRotationX = 16,
        kFreezeRotationY = 32,
        kFreezeRotationZ = 64,
        kFreezePosition = 14,
        kFreezeRotation = 112,
    };

    RigidBody();
    RigidBody(const RigidBody& other);  // the fields and velocities; a copy starts outside
    ~RigidBody() override;

    float Mass() const { return m_Mass; }
    void SetMass(float mass);  // at least 1e-7
    float Drag() const { return m_Drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool kinematic);
    // Off: the body touches nothing and rays pass it (it still falls if gravity is on).
    bool DetectCollisions() const { return m_DetectCollisions; }
    void SetDetectCollisions(bool detect);
    int Constraints() const { return m_Constraints; }
    void SetConstraints(int constraints);

    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& v);  // wakes the body
    // Radians per second about the world axes.
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& w);

    // The body's pose; equals the transform's after every step.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    void MovePosition(const glm::vec3& position);
    void MoveRotation(const glm::quat& rotation);

    void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
    // A push away from `point`: power * (1 - d / radius) along the line from the point
    // (lowered by `upwards`) to the body's centre, d being the distance from the point to the
    // body's bounds. Nothing beyond the radius; kinematic bodies ignore it.
    void AddExplosionForce(float power, const glm::vec3& point, float radius, float upwards = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Sleeping stops the body (velocity zero) until something touches or pushes it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsInWorld() const;

    void Fields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct physics_detail::Access;
    void Changed();

    float m_Mass = 1.0f;
    float m_Drag = 0.0f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    bool m_DetectCollisions = true;
    int m_Constraints = 0;
    glm::vec3 m_Velocity{0.0f};
    glm::vec3 m_AngularVelocity{0.0f};
    bool m_Sleeping = false;
    std::unique_ptr<physics_detail::BodyState> m_State;
};

}  // namespace engine
