// Keeping Bullet and the transforms in step: code moves, kinematic paths, write-back.
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/KinematicMover.h"
#include "platform/physics/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// A kinematic body asked to move further than this in one tick is placed, not swept there
// (a scene reset, not a push).
constexpr float kKinematicTeleportDistance = 1.0f;

// Positions match within 1e-5 units, compared squared to avoid a root. For rotations the absolute
// dot product is used because q and -q are the same turn. That test is on the cosine of half the
// angle, so it is coarser: turns below roughly half a degree count as equal.
bool Near(const btTransform& a, const btTransform& b) {
    constexpr float kEps = 1e-5f;
    if ((a.getOrigin() - b.getOrigin()).length2() > kEps * kEps) {
        return false;
    }
    return std::abs(std::abs(a.getRotation().dot(b.getRotation())) - 1.0f) < kEps;
}

// The mover is an interface, so whether it is switched off is found by casting across to
// Behaviour. One that is not a Behaviour counts as enabled. With no mover the cast also yields
// null and null is returned, so callers treat a disabled mover like an absent one.
KinematicMover* FindMover(const RigidBody& b) {
    KinematicMover* mover = b.GetGameObject()->GetComponent<KinematicMover>();
    if (const auto* beh = dynamic_cast<const Behaviour*>(mover); beh && !beh->IsEnabled()) {
        return nullptr;
    }
    return mover;
}

btTransform Lerp(const btTransform& a, const btTransform& b, float t) {
    return btTransform(a.getRotation().slerp(b.getRotation(), t),
                       a.getOrigin().lerp(b.getOrigin(), t));
}

}  // namespace

// Brings Bullet up to date with the transforms, structure first, then static colliders, then
// bodies, so the pose passes work on shapes that are already resolved. tickStart is handed to
// SyncBody, which plans kinematic paths only when it is true.
void WorldImpl::Sync(bool tickStart) {
    if (structureDirty) {
        structureDirty = false;
        for (size_t i = 0; i < colliders.size(); ++i) {
            auto& st = Access::State(*colliders[i]);
            if (st.dirty || st.shapeDirty) {
                ResolveCollider(*colliders[i]);
            }
        }
        // Bodies come after the colliders, so a body marked dirty while a collider is being
        // resolved is rebuilt in this same call.
        for (size_t i = 0; i < bodies.size(); ++i) {
            if (Access::State(*bodies[i]).dirty) {
                RebuildBody(*bodies[i]);
            }
        }
        // Cleared a second time so that a flag raised by the resolves and rebuilds above does not
        // cause another full pass at the next Sync.
        structureDirty = false;
    }
    for (Collider* c : colliders) {
        auto& st = Access::State(*c);
        // Colliders that belong to a body are skipped here; SyncBody checks them through the
        // body's two lists.
        if (!st.body && st.objectInWorld) {
            SyncStatic(*c);
        }
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (Access::State(*bodies[i]).inWorld) {
            SyncBody(*bodies[i], tickStart);
        }
    }
}

// Tries the costly answers last: an unchanged version returns at once, a pure move only updates
// the pose, and a new layer or scale rebuilds the object through BuildStatic.
void WorldImpl::SyncStatic(Collider& c) {
    auto& st = Access::State(c);
    const Transform& t = c.GetTransform();
    // Tested ahead of the version, because an unchanged version returns early and would hide a
    // layer change that left the transform alone.
    if (c.GetGameObject()->Layer() != st.layer) {
        BuildStatic(c);
        return;
    }
    if (t.Version() == st.version) {
        return;
    }
    const glm::vec3 scale = t.LossyScale();
    if (!SameScale(scale, st.shapeScale)) {
        BuildStatic(c);
        return;
    }
    btCollisionObject& obj = *st.object;
    btVector3 lo0, hi0, lo1, hi1;
    // The old bounds must be read before the pose changes; otherwise bodies resting at the place
    // it left would not be woken.
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo0, hi0);
    obj.setWorldTransform(ColliderWorldPose(c, scale));
    obj.setInterpolationWorldTransform(obj.getWorldTransform());
    world.updateSingleAabb(&obj);
    st.version = t.Version();
    // Sleeping bodies do not look for new contacts: wake those it left and those it reached.
    // A trigger pushes nothing and, being static, is tested against sleepers anyway: the
    // monsters' triggers walking over the table had woken a coin or two every tick.
    if (c.IsTrigger()) {
        return;
    }
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo1, hi1);
    // The two boxes are merged into one. A collider moved from x 0..1 to x 3..4 wakes bodies
    // across 0..4, including those in between.
    lo0.setMin(lo1);
    hi0.setMax(hi1);
    WakeBodiesIn(lo0, hi0);
}

// Compares the recorded versions, layers and scales with the current ones and picks the smallest
// update: rebuild, plan a kinematic path, or place a dynamic body. It needs st.body to exist,
// which Sync ensures by passing only bodies that are in the world.
void WorldImpl::SyncBody(RigidBody& b, bool tickStart) {
    auto& st = Access::State(b);
    btRigidBody& rb = *st.body;
    GameObject* owner = b.GetGameObject();
    const Transform& t = owner->GetTransform();
    const bool kinematic = rb.isKinematicObject();
    // Nothing is recorded before this return, so a kinematic move made between ticks still shows
    // as a version difference at the next tick start.
    if (kinematic && !tickStart) {
        return;  // kinematic paths are worked out at the start of a tick only
    }
    bool rebuild = owner->Layer() != st.layer;
    bool moved = t.Version() != st.version;
    for (auto* list : {&st.shapeColliders, &st.riders}) {
        for (Collider* c : *list) {
            auto& cst = Access::State(*c);
            const Transform& ct = c->GetTransform();
            if (c->GetGameObject()->Layer() != cst.layer) {
                rebuild = true;
            }
            if (ct.Version() == cst.version) {
                continue;
            }
            const glm::vec3 scale = ct.LossyScale();
            if (!SameScale(scale, cst.shapeScale)) {
                rebuild = true;
            } else if (c->GetGameObject() != owner) {
                const btTransform local =
                    ObjectWorldPose(*owner).inverse() * ColliderWorldPose(*c, scale);
                if (!Near(local, cst.local)) {
                    rebuild = true;
                }
            }
            // Recorded even when a rebuild was requested, so each change is examined once.
            cst.version = ct.Version();
        }
    }
    if (rebuild) {
        st.dirty = true;
        st.wake = true;
        RebuildBody(b);
        // With the move cancelled, a rebuilt dynamic body is not also placed and woken by
        // ApplyBodyPose, and a kinematic one gets no path unless a move target is set.
        moved = false;
    }
    if (kinematic) {
        // Equal ends mean no path this tick. An explicit move target wins over a changed
        // transform, and a changed transform is ignored while an enabled mover exists, since
        // BeforeSubstep asks that mover for the pose instead.
        st.tickStart = rb.getWorldTransform();
        st.tickEnd = st.tickStart;
        if (st.hasMoveTarget) {
            st.tickEnd = st.moveTarget;
            st.hasMoveTarget = false;
        } else if (moved && !FindMover(b)) {
            st.tickEnd = ObjectWorldPose(*owner);
        }
        st.version = t.Version();
        // Only distance counts, not rotation. A move of 0.8 is swept over the substeps; one of 1.5
        // is placed at once, and ApplyBodyPose then makes both path ends equal so BeforeSubstep
        // has nothing left to sweep.
        if ((st.tickEnd.getOrigin() - st.tickStart.getOrigin()).length() >
            kKinematicTeleportDistance) {
            ApplyBodyPose(b, st.tickEnd, true);
        }
        return;
    }
    if (moved) {
        ApplyBodyPose(b, ObjectWorldPose(*owner), true);
        st.version = t.Version();
    }
}

void WorldImpl::ApplyBodyPose(RigidBody& b, const btTransform& pose, bool teleport) {
    auto& st = Access::State(b);
    btRigidBody& rb = *st.body;
    rb.setWorldTransform(pose);
    if (teleport) {
        // Bullet derives a kinematic body's velocity from the gap between this transform and the
        // world transform. Setting both keeps a teleport from turning into a huge velocity that
        // would fling whatever it touches.
        rb.setInterpolationWorldTransform(pose);
        if (rb.isKinematicObject()) {
            st.tickStart = st.tickEnd = pose;
        } else {
            rb.activate(true);
        }
    }
    world.updateSingleAabb(&rb);
    // Riders are separate collision objects, so Bullet does not carry them with the body; each is
    // placed at the body's pose times its stored local offset.
    for (Collider* r : st.riders) {
        btCollisionObject& obj = *Access::State(*r).object;
        obj.setWorldTransform(pose * Access::State(*r).local);
        world.updateSingleAabb(&obj);
    }
}

// Prepares each body in the world for one substep of length h: kinematic ones are moved to their
// pose for its end, active dynamic ones get their forces and, if fast, a sweep. The sweeps counter
// goes up by one for each body swept.
void WorldImpl::BeforeSubstep(int substep, int substeps, double endTime, float h, int& sweeps) {
    // Four substeps give 0.25, 0.5, 0.75 and 1, so the last one lands on the end of the path.
    const float along = static_cast<float>(substep + 1) / static_cast<float>(substeps);
    for (RigidBody* b : bodies) {
        auto& st = Access::State(*b);
        if (!st.inWorld) {
            continue;
        }
        btRigidBody& rb = *st.body;
        if (rb.isKinematicObject()) {
            btTransform target = rb.getWorldTransform();
            if (KinematicMover* mover = FindMover(*b)) {
                glm::vec3 p;
                glm::quat q;
                // If the mover gives no pose, the target stays the current one and the body holds
                // still.
                if (mover->KinematicPose(endTime, p, q)) {
                    target = MakeTransform(p, glm::normalize(q));
                }
            } else if (!(st.tickStart == st.tickEnd)) {
                target = Lerp(st.tickStart, st.tickEnd, along);
            }
            // Called for motionless bodies too, because that is what brings their velocity back to
            // zero after a move.
            DriveKinematic(*b, target, h);
            continue;
        }
        if (!rb.isActive()) {
            continue;
        }
        st.preStepVelocity = rb.getLinearVelocity();
        // The stored force and torque are applied again in each substep and stay set until
        // WriteBack clears them, so they act over the whole tick.
        if (!st.force.isZero()) {
            rb.applyCentralForce(st.force);
        }
        if (!st.torque.isZero()) {
            rb.applyTorque(st.torque);
        }
        // Compares the distance covered in this substep with the threshold, both squared. At speed
        // 30 and h = 1/60 the body travels 0.5, so it is swept if its threshold is below 0.5.
        if (rb.getLinearVelocity().length2() * h * h > st.sweepThreshold * st.sweepThreshold) {
            SweepFastBody(*b, h);
            ++sweeps;
        }
    }
}

void WorldImpl::DriveKinematic(RigidBody& b, const btTransform& target, float h) {
    auto& st = Access::State(b);
    btRigidBody& rb = *st.body;
    btVector3 lo0, hi0, lo, hi;
    rb.getAabb(lo0, hi0);
    rb.setWorldTransform(target);
    // Kinematic bodies stay "asleep" to Bullet, which would otherwise wake everything whose
    // bounds touch them, every substep, moving or not (and with it every pile they touch).
    // Their velocity comes from the motion here, and they wake what they move into below.
    rb.saveKinematicState(h);
    world.updateSingleAabb(&rb);
    for (Collider* r : st.riders) {
        btCollisionObject& obj = *Access::State(*r).object;
        obj.setWorldTransform(target * Access::State(*r).local);
        world.updateSingleAabb(&obj);
    }
    const btVector3 v = rb.getLinearVelocity();
    const btScalar speed = v.length();
    rb.getAabb(lo, hi);
    // Half the box diagonal stands in for the body's radius, which turns the turning rate into a
    // speed at its edge: a reach of 2 at 0.5 rad/s gives 1 unit per second.
    const btScalar reach = (hi - lo).length() * btScalar(0.5);
    const btScalar spin = rb.getAngularVelocity().length() * reach;
    if (speed < btScalar(1e-4) && spin < btScalar(1e-4)) {
        return;
    }
    // Bodies it moves into or carries wake up; those it moves away from (coins left in front
    // of a retreating shelf) may sleep.
    struct Waker : btBroadphaseAabbCallback {
        btVector3 dir{0, 0, 0};
        btScalar trailing = 0;
        bool all = true;
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Returning true just continues the search. Only dynamic objects marked kOwnerBody go
            // on to be woken.
            if (obj->getUserIndex() != kOwnerBody || obj->isStaticOrKinematicObject()) {
                return true;
            }
            if (!all) {
                btScalar lead = 0;
                for (int k = 0; k < 3; ++k) {
                    // Takes the body's foremost point along the motion and compares it with the
                    // mover's rearmost. For a mover now at x 5..7 going towards +x, trailing is 5:
                    // a coin at 4..4.8 has been left behind and may sleep, while one at 6..8 is
                    // woken.
                    lead += dir[k] * (dir[k] > 0 ? proxy->m_aabbMax[k] : proxy->m_aabbMin[k]);
                }
                if (lead < trailing + btScalar(2) * gContactBreakingThreshold) {
                    return true;
                }
            }
            obj->activate();
            return true;
        }
    } waker;
    // A direction is only meaningful when sliding dominates; with more spin, everything nearby is
    // woken. Spin is not negative, so passing this test also means speed is above zero and the
    // division below is defined.
    if (spin < speed * btScalar(0.25)) {
        waker.all = false;
        waker.dir = v / speed;
        for (int k = 0; k < 3; ++k) {
            waker.trailing += waker.dir[k] * (waker.dir[k] > 0 ? lo[k] : hi[k]);
        }
    }
    // The old box is merged in only after trailing was taken from the new one. Done earlier, the
    // rear would be that of the old box and bodies just left behind would wake.
    lo.setMin(lo0);
    hi.setMax(hi0);
    const btScalar pad = btScalar(2) * gContactBreakingThreshold + (speed + spin) * h;
    broadphase.aabbTest(lo - btVector3(pad, pad, pad), hi + btVector3(pad, pad, pad), waker);
}

// Lets riders follow bodies the solver has moved. Inactive bodies are skipped, and that covers the
// kinematic ones, whose riders DriveKinematic has already placed.
void WorldImpl::AfterSubstep() {
    for (RigidBody* b : bodies) {
        auto& st = Access::State(*b);
        if (!st.inWorld || st.riders.empty() || !st.body->isActive()) {
            continue;
        }
        for (Collider* r : st.riders) {
            btCollisionObject& obj = *Access::State(*r).object;
            obj.setWorldTransform(st.body->getWorldTransform() * Access::State(*r).local);
            world.updateSingleAabb(&obj);
        }
    }
}

void WorldImpl::WriteBack() {
    for (RigidBody* b : bodies) {
        auto& st = Access::State(*b);
        // Cleared ahead of the skips below, so forces last one tick for sleeping bodies and those
        // outside the world as well.
        st.force.setZero();
        st.torque.setZero();
        if (!st.inWorld) {
            continue;
        }
        const btRigidBody& rb = *st.body;
        const bool awake = rb.getActivationState() != ISLAND_SLEEPING;
        // A kinematic body is written if it has left its pose at the tick start. A dynamic one is
        // written while awake and once more after falling asleep, so its transform receives the
        // final resting pose.
        if (rb.isKinematicObject() ? Near(rb.getWorldTransform(), st.tickStart)
                                   : !awake && !st.wasAwake) {
            continue;
        }
        st.wasAwake = awake;
        Transform& t = b->GetTransform();
        const btTransform& pose = rb.getWorldTransform();
        t.SetPositionAndRotation(ToGlm(pose.getOrigin()), ToGlm(pose.getRotation()));
        // Recording the version after our own write keeps the next Sync from taking it for a move
        // made by code, which would teleport and wake the body every tick.
        st.version = t.Version();
        for (auto* list : {&st.shapeColliders, &st.riders}) {
            for (Collider* c : *list) {
                Access::State(*c).version = c->GetTransform().Version();
            }
        }
    }
}

void WorldImpl::MaterialChanged(Collider& c) {
    auto& st = Access::State(c);
    btCollisionObject* obj = nullptr;
    if (!st.body && st.objectInWorld) {
        obj = st.object.get();
    } else if (st.body) {
        auto& bst = Access::State(*st.body);
        // A body takes its material from its first shape collider, so a change on a later one, or
        // on a rider, has no effect here.
        if (bst.inWorld && !bst.shapeColliders.empty() && bst.shapeColliders[0] == &c) {
            obj = bst.body.get();
        }
    }
    if (!obj) {
        return;
    }
    // Must run before the loop, because the combine callbacks read friction and restitution from
    // the two objects.
    ConfigureObject(*obj, c, obj->getUserIndex2());
    // Touching points keep the friction they were made with; give them the new one now.
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getBody0() != obj && m->getBody1() != obj) {
            continue;
        }
        for (int p = 0; p < m->getNumContacts(); ++p) {
            btManifoldPoint& cp = m->getContactPoint(p);
            cp.m_combinedFriction =
                gCalculateCombinedFrictionCallback(m->getBody0(), m->getBody1());
            cp.m_combinedRestitution =
                gCalculateCombinedRestitutionCallback(m->getBody0(), m->getBody1());
        }
    }
}

}  // namespace engine::physics_detail
