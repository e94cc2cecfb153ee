#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/physics/WorldImpl.h"

namespace engine {
namespace {

using physics_detail::Access;

// Friction and bounce of a contact from the two surfaces, by the stronger combine mode.
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return PhysicMaterial::Combine(
        a->getFriction(), static_cast<PhysicMaterialCombine>(a->getUserIndex3() & 0xf),
        b->getFriction(), static_cast<PhysicMaterialCombine>(b->getUserIndex3() & 0xf));
}

btScalar CombinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return PhysicMaterial::Combine(
        a->getRestitution(), static_cast<PhysicMaterialCombine>((a->getUserIndex3() >> 4) & 0xf),
        b->getRestitution(), static_cast<PhysicMaterialCombine>((b->getUserIndex3() >> 4) & 0xf));
}

}  // namespace

ENGINE_REGISTER_SYSTEM(PhysicsWorld, PhysicsWorld::kSystemOrder);

PhysicsWorld::PhysicsWorld() : m_Impl(std::make_unique<physics_detail::WorldImpl>(*this)) {
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedRestitution;
    s_Current = this;
    ApplySettings();
}

PhysicsWorld::~PhysicsWorld() {
    if (s_Current == this) {
        s_Current = nullptr;
    }
}

void PhysicsWorld::Shutdown() {
    // Components outlive the world at shutdown: detach them all now, so their OnDisable and
    // destructors find no world to talk to.
    if (s_Current == this) {
        s_Current = nullptr;
    }
    if (m_Impl) {
        m_Impl->contacts.Clear();
        m_Impl.reset();
    }
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
    m_Settings = settings;
    m_Settings.solverIterations = std::clamp(m_Settings.solverIterations, 1, 100);
    m_Settings.substeps = std::clamp(m_Settings.substeps, 1, 16);
    m_Settings.sleepThreshold = std::max(0.0f, m_Settings.sleepThreshold);
    m_Settings.sleepDelay = std::max(0.0f, m_Settings.sleepDelay);
    m_Settings.bounceThreshold = std::max(0.0f, m_Settings.bounceThreshold);
    ApplySettings();
}

// Every global setting meets Bullet here.
void PhysicsWorld::ApplySettings() {
    if (!m_Impl) {
        return;
    }
    auto& w = *m_Impl;
    // Gravity: the world's, and each body's own copy (Bullet only updates awake bodies).
    w.world.setGravity(physics_detail::ToBt(m_Settings.gravity));
    btContactSolverInfo& solver = w.world.getSolverInfo();
    // Bounce threshold: Bullet drops restitution for contacts slower than this.
    solver.m_restitutionVelocityThreshold = m_Settings.bounceThreshold;
    // Solver iterations: the game's count (6 in High quality, 4 otherwise) is for a solver that
    // holds a pile in fewer passes than Bullet's; BulletPasses maps it (PhysicsWorld.h).
    solver.m_numIterations = BulletPasses(m_Settings.solverIterations);
    // Sleep delay: Bullet's global calm time before a body may sleep (one world at a time).
    gDeactivationTime = m_Settings.sleepDelay;
    // Sleep threshold and gravity per body: ApplyBodySettings.
    for (RigidBody* b : w.bodies) {
        w.ApplyBodySettings(*b);
    }
}

void physics_detail::WorldImpl::ApplyBodySettings(RigidBody& b) {
    auto& st = Access::State(b);
    if (!st.body) {
        return;
    }
    btRigidBody& rb = *st.body;
    const PhysicsSettings& s = owner.Settings();
    // Drag d slows a body by the factor exp(-d) per second (as 1 / (1 + d dt) does over many
    // small steps); Bullet's damping is the fraction lost per second.
    rb.setDamping(1.0f - std::exp(-std::max(0.0f, b.Drag())),
                  1.0f - std::exp(-std::max(0.0f, b.AngularDrag())));
    const int c = b.Constraints();
    rb.setLinearFactor(btVector3(c & RigidBody::kFreezePositionX ? 0.0f : 1.0f,
                                 c & RigidBody::kFreezePositionY ? 0.0f : 1.0f,
                                 c & RigidBody::kFreezePositionZ ? 0.0f : 1.0f));
    rb.setAngularFactor(btVector3(c & RigidBody::kFreezeRotationX ? 0.0f : 1.0f,
                                  c & RigidBody::kFreezeRotationY ? 0.0f : 1.0f,
                                  c & RigidBody::kFreezeRotationZ ? 0.0f : 1.0f));
    if (b.UseGravity() && !b.IsKinematic()) {
        rb.setFlags(rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(ToBt(s.gravity));
    } else {
        rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb.setGravity(btVector3(0, 0, 0));
    }
    // Sleep threshold e is kinetic energy per unit mass. Bullet compares speeds instead:
    // a body moving alone at v has v^2 / 2 = e, one spinning alone about its easiest axis
    // (moment of inertia I) has I w^2 / (2 m) = e.
    const float e = s.sleepThreshold;
    const btVector3 invInertia = rb.getInvInertiaDiagLocal();
    float iPerMass = 0.0f;
    for (int k = 0; k < 3; ++k) {
        if (invInertia[k] > 0.0f) {
            iPerMass = std::max(iPerMass, 1.0f / (invInertia[k] * std::max(b.Mass(), 1e-7f)));
        }
    }
    const float linear = std::sqrt(2.0f * e);
    const float angular = iPerMass > 0.0f ? std::sqrt(2.0f * e / iPerMass) : linear;
    rb.setSleepingThresholds(linear, angular);
}

void PhysicsWorld::FixedStep(float dt) {
    if (!m_Impl || dt <= 0.0f) {
        return;
    }
    auto& w = *m_Impl;
    w.Sync(true);
    const int substeps = m_Settings.substeps;
    const float h = dt / static_cast<float>(substeps);
    w.contacts.BeginTick();
    int sweeps = 0;
    for (int s = 0; s < substeps; ++s) {
        const double end = m_SimTime + static_cast<double>(h) * (s + 1);
        w.BeforeSubstep(s, substeps, end, h, sweeps);
        // One Bullet step of exactly h (no accumulator of its own: the tick is ours).
        w.world.stepSimulation(h, 0, h);
        w.AfterSubstep();
        w.contacts.CollectSubstep(w);
    }
    m_SimTime += dt;
    w.WriteBack();

    m_Stats = {};
    m_Stats.bodies = static_cast<int>(w.bodies.size());
    for (RigidBody* b : w.bodies) {
        const auto& st = Access::State(*b);
        if (st.inWorld && !st.body->isKinematicObject() &&
            st.body->getActivationState() != ISLAND_SLEEPING) {
            ++m_Stats.awakeBodies;
        }
    }
    m_Stats.manifolds = w.dispatcher.getNumManifolds();
    // Counted by the last substep's collection (nothing since touches the manifolds).
    m_Stats.touching = w.contacts.Touching();
    m_Stats.sweeps = sweeps;
    m_Stats.events = w.contacts.EndTick();
    w.contacts.Deliver();
}

}  // namespace engine
