/*
 * Lets game code configure, move and push one Bullet body, and keeps working from stored values
 * while there is none. Setters keep the value in the component first; when a world holds the
 * component, it is then told either to mark it dirty or to reapply its settings. The shared
 * BodyState links both sides: it holds the world, the Bullet body, the gathered force and torque
 * and the kinematic target. OnEnable adds the component to the current world, and OnDisable or the
 * destructor removes it. Forces need a live, non-kinematic body and are otherwise dropped.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/physics/WorldImpl.h"
#include "platform/time/Time.h"

namespace engine {

using physics_detail::Access;
using physics_detail::BodyState;
using physics_detail::ToBt;
using physics_detail::ToGlm;

ENGINE_REGISTER_COMPONENT(RigidBody);

namespace {

// Null until the component has a world and its body is actually in it, so callers fall back to
// stored values in between.
btRigidBody* LiveBody(const BodyState& st) {
    return st.world && st.inWorld ? st.body.get() : nullptr;
}

}  // namespace

RigidBody::RigidBody() : m_State(std::make_unique<BodyState>()) {}

// Velocities are read through the getters, so copying a moving body takes its live speed rather
// than the last one set. The copy gets a fresh BodyState: it belongs to no world, and gathered
// forces and a pending move target stay with the original.
RigidBody::RigidBody(const RigidBody& other)
    : ComponentT(other),
      m_Mass(other.m_Mass),
      m_Drag(other.m_Drag),
      m_AngularDrag(other.m_AngularDrag),
      m_UseGravity(other.m_UseGravity),
      m_IsKinematic(other.m_IsKinematic),
      m_DetectCollisions(other.m_DetectCollisions),
      m_Constraints(other.m_Constraints),
      m_Velocity(other.Velocity()),
      m_AngularVelocity(other.AngularVelocity()),
      m_State(std::make_unique<BodyState>()) {}

RigidBody::~RigidBody() {
    if (PhysicsWorld* w = m_State->world) {
        w->Impl().Remove(*this);
    }
}

// For changes that go beyond ApplyBodySettings: mass, kinematic and collision detection. Without a
// world the stored field is enough.
void RigidBody::Changed() {
    if (PhysicsWorld* w = m_State->world) {
        w->Impl().MarkDirty(*this);
    }
}

void RigidBody::SetMass(float mass) {
    // Written as a negated comparison so that NaN fails it too. 0 or -5 becomes 1e-7, while NaN
    // and infinity leave the current mass in place.
    if (!(mass >= 1e-7f) || !std::isfinite(mass)) {
        std::fprintf(stderr, "physics: mass %g refused; kept at least 1e-7\n", mass);
        mass = std::isfinite(mass) ? std::max(mass, 1e-7f) : m_Mass;
    }
    if (mass != m_Mass) {
        m_Mass = mass;
        Changed();
    }
}

void RigidBody::SetDrag(float drag) {
    // With 0 as the first argument, std::max returns 0 for NaN as well as for negative drag.
    m_Drag = std::max(0.0f, drag);
    if (PhysicsWorld* w = m_State->world) {
        w->Impl().ApplyBodySettings(*this);
    }
}

void RigidBody::SetAngularDrag(float drag) {
    m_AngularDrag = std::max(0.0f, drag);
    if (PhysicsWorld* w = m_State->world) {
        w->Impl().ApplyBodySettings(*this);
    }
}

void RigidBody::SetUseGravity(bool use) {
    m_UseGravity = use;
    if (PhysicsWorld* w = m_State->world) {
        w->Impl().ApplyBodySettings(*this);
        // A sleeping body is not integrated, so without waking it would keep hanging where it
        // rests after gravity is turned on.
        if (btRigidBody* rb = LiveBody(*m_State); rb && use && !m_IsKinematic) {
            rb->activate(true);
        }
    }
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic != m_IsKinematic) {
        m_IsKinematic = kinematic;
        Changed();
    }
}

void RigidBody::SetDetectCollisions(bool detect) {
    if (detect != m_DetectCollisions) {
        m_DetectCollisions = detect;
        Changed();
    }
}

void RigidBody::SetConstraints(int constraints) {
    m_Constraints = constraints;
    if (PhysicsWorld* w = m_State->world) {
        w->Impl().ApplyBodySettings(*this);
    }
}

glm::vec3 RigidBody::Velocity() const {
    const btRigidBody* rb = LiveBody(*m_State);
    return rb ? ToGlm(rb->getLinearVelocity()) : m_Velocity;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
    m_Velocity = v;
    if (btRigidBody* rb = LiveBody(*m_State); rb && !m_IsKinematic) {
        rb->setLinearVelocity(ToBt(v));
        // Setting zero does not wake a sleeper, which is already at rest.
        if (v != glm::vec3(0.0f)) {
            rb->activate(true);
        }
    }
}

glm::vec3 RigidBody::AngularVelocity() const {
    const btRigidBody* rb = LiveBody(*m_State);
    return rb ? ToGlm(rb->getAngularVelocity()) : m_AngularVelocity;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
    m_AngularVelocity = w;
    if (btRigidBody* rb = LiveBody(*m_State); rb && !m_IsKinematic) {
        rb->setAngularVelocity(ToBt(w));
        if (w != glm::vec3(0.0f)) {
            rb->activate(true);
        }
    }
}

// While a kinematic move is pending this still gives the body's present pose, not the target.
glm::vec3 RigidBody::Position() const {
    const btRigidBody* rb = LiveBody(*m_State);
    return rb ? ToGlm(rb->getWorldTransform().getOrigin()) : GetTransform().Position();
}

glm::quat RigidBody::Rotation() const {
    const btRigidBody* rb = LiveBody(*m_State);
    return rb ? ToGlm(rb->getWorldTransform().getRotation()) : GetTransform().Rotation();
}

void RigidBody::MovePosition(const glm::vec3& position) {
    auto& st = *m_State;
    btRigidBody* rb = LiveBody(st);
    if (!rb) {
        GetTransform().SetPosition(position);
        return;
    }
    if (m_IsKinematic) {
        // Building on a pending target lets MovePosition and MoveRotation combine in either order:
        // moving to (1, 0, 0) and then turning 90 degrees leaves a target with both. A second
        // MovePosition replaces only the position.
        const btTransform base = st.hasMoveTarget ? st.moveTarget : rb->getWorldTransform();
        st.moveTarget = btTransform(base.getRotation(), ToBt(position));
        st.hasMoveTarget = true;
    } else {
        btTransform pose = rb->getWorldTransform();
        pose.setOrigin(ToBt(position));
        st.world->Impl().ApplyBodyPose(*this, pose, true);
    }
}

void RigidBody::MoveRotation(const glm::quat& rotation) {
    auto& st = *m_State;
    btRigidBody* rb = LiveBody(st);
    if (!rb) {
        GetTransform().SetRotation(rotation);
        return;
    }
    // Bullet's rotation needs unit length, so a scaled quaternion is normalised before it reaches
    // the body or the target.
    const btQuaternion q = ToBt(glm::normalize(rotation));
    if (m_IsKinematic) {
        const btTransform base = st.hasMoveTarget ? st.moveTarget : rb->getWorldTransform();
        st.moveTarget = btTransform(q, base.getOrigin());
        st.hasMoveTarget = true;
    } else {
        btTransform pose = rb->getWorldTransform();
        pose.setRotation(q);
        st.world->Impl().ApplyBodyPose(*this, pose, true);
    }
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
    btRigidBody* rb = LiveBody(*m_State);
    // One test covers three components: a NaN or infinity in any of them makes the sum non-finite,
    // and opposite infinities add up to NaN.
    if (!rb || m_IsKinematic || !std::isfinite(force.x + force.y + force.z)) {
        return;
    }
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            // Force and Acceleration gather in BodyState, while the two impulse modes change the
            // body's velocity at once. With mass 2, an Acceleration of 3 adds a force of 6, and a
            // VelocityChange of 3 becomes an impulse of 6, which divided by the mass gives 3
            // again.
            m_State->force += f;
            break;
        case ForceMode::Acceleration:
            m_State->force += f * m_Mass;
            break;
        case ForceMode::Impulse:
            rb->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            rb->applyCentralImpulse(f * m_Mass);
            break;
    }
    rb->activate(true);
}

void RigidBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* rb = LiveBody(*m_State);
    if (!rb || m_IsKinematic || !std::isfinite(torque.x + torque.y + torque.z)) {
        return;
    }
    const btVector3 t = ToBt(torque);
    // Acceleration and velocity change scale by the inertia, as they do for forces by mass.
    const btVector3 inertia = rb->getInvInertiaDiagLocal();
    // Inertia is diagonal only in the body's own axes, so the vector is turned into them, scaled
    // and turned back. Dividing by the inverse inertia multiplies by the inertia: at 0.5, a wanted
    // 3 becomes 6. An axis with inverse inertia 0 cannot turn and gets 0 instead of a division by
    // zero.
    auto scaled = [&](const btVector3& v) {
        btVector3 local = rb->getWorldTransform().getBasis().transpose() * v;
        for (int k = 0; k < 3; ++k) {
            local[k] = inertia[k] > 0.0f ? local[k] / inertia[k] : 0.0f;
        }
        return rb->getWorldTransform().getBasis() * local;
    };
    switch (mode) {
        case ForceMode::Force:
            m_State->torque += t;
            break;
        case ForceMode::Acceleration:
            m_State->torque += scaled(t);
            break;
        case ForceMode::Impulse:
            rb->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            rb->applyTorqueImpulse(scaled(t));
            break;
    }
    rb->activate(true);
}

void RigidBody::AddExplosionForce(float power, const glm::vec3& point, float radius, float upwards,
                                  ForceMode mode) {
    btRigidBody* rb = LiveBody(*m_State);
    if (!rb || m_IsKinematic || !(radius > 0.0f)) {
        return;
    }
    btVector3 lo, hi;
    rb->getAabb(lo, hi);
    // Distance is taken to the nearest point of the world-aligned bounds, so a point inside them
    // gives 0 and full power. A turned body's bounds reach past its shape, which can make it count
    // as nearer than its surface.
    const glm::vec3 closest = glm::clamp(point, ToGlm(lo), ToGlm(hi));
    const float d = glm::length(closest - point);
    if (d >= radius) {
        return;
    }
    const glm::vec3 centre = ToGlm(rb->getCenterOfMassPosition());
    // Lowering the origin by upwards tilts the push up; the falloff still uses the real point.
    glm::vec3 dir = centre - (point - glm::vec3(0.0f, upwards, 0.0f));
    const float len = glm::length(dir);
    // A centre right at the lowered origin has no direction to normalise, so the push goes
    // straight up.
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // The falloff is linear: power 100, radius 4 and distance 1 give 75. AddForce then applies the
    // mode and wakes the body.
    AddForce(dir * (power * (1.0f - d / radius)), mode);
}

// The flag outlasts this call only without a live body, when IsSleeping has nothing else to
// report. With one, Bullet's activation state takes over; velocities are cleared first so that the
// body does not resume its old motion on waking. A live kinematic body is left as it is.
void RigidBody::Sleep() {
    m_Sleeping = true;
    if (btRigidBody* rb = LiveBody(*m_State)) {
        if (!rb->isKinematicObject()) {
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->forceActivationState(ISLAND_SLEEPING);
        }
        m_Sleeping = false;
    }
}

void RigidBody::WakeUp() {
    m_Sleeping = false;
    if (btRigidBody* rb = LiveBody(*m_State); rb && !rb->isKinematicObject()) {
        rb->activate(true);
    }
}

bool RigidBody::IsSleeping() const {
    const btRigidBody* rb = LiveBody(*m_State);
    if (m_IsKinematic) {
        return false;  // Bullet keeps them "asleep" on purpose (DriveKinematic)
    }
    return rb ? rb->getActivationState() == ISLAND_SLEEPING : m_Sleeping;
}

// Tests the world link alone, so it can be true while LiveBody is still null and the getters
// return stored values.
bool RigidBody::IsInWorld() const {
    return m_State->world != nullptr;
}

void RigidBody::Fields(FieldVisitor& v) {
    v.Field("mass", m_Mass);
    v.Field("drag", m_Drag);
    v.Field("angularDrag", m_AngularDrag);
    v.Field("useGravity", m_UseGravity);
    v.Field("isKinematic", m_IsKinematic);
    v.Field("detectCollisions", m_DetectCollisions);
    v.Field("constraints", m_Constraints);
    // Checked after the visitor has had the field, since it bypasses SetMass. A bad value becomes
    // 1 here, not the 1e-7 that SetMass(0) would give.
    if (!(m_Mass >= 1e-7f) || !std::isfinite(m_Mass)) {
        std::fprintf(stderr, "physics: RigidBody mass %g refused; 1 used\n", m_Mass);
        m_Mass = 1.0f;
    }
}

void RigidBody::OnEnable() {
    PhysicsWorld* world = PhysicsWorld::Current();
    // The check on the state's world keeps a component that is already registered from being added
    // twice.
    if (world && !m_State->world) {
        world->Impl().Add(*this);
    }
}

void RigidBody::OnDisable() {
    if (PhysicsWorld* w = m_State->world) {
        w->Impl().Remove(*this);
    }
    // Deactivation does not keep a body asleep.
    m_Sleeping = false;
}

}  // namespace engine
