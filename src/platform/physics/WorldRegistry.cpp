// Components in and out of the Bullet world: registration, which body a collider belongs to,
// and (re)building the Bullet objects.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/physics/WorldImpl.h"

namespace engine::physics_detail {
namespace {

// Removes in constant time by moving the last entry into the gap and correcting its stored index,
// so list order is not kept. Removing index 1 of four moves entry 3 to slot 1. The index must be
// valid.
template <class T>
void SwapRemove(std::vector<T*>& list, size_t index) {
    list[index] = list.back();
    Access::State(*list[index]).index = index;
    list.pop_back();
}

// Packs both combine modes into one int, friction in the low four bits: friction 1 with bounce 2
// gives 33.
int CombineBits(const PhysicMaterial& m) {
    return static_cast<int>(m.frictionCombine) | (static_cast<int>(m.bounceCombine) << 4);
}

}  // namespace

// Both sides must accept each other's layer before the pair flags are looked at.
bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if ((p0->m_collisionFilterGroup & p1->m_collisionFilterMask) == 0 ||
        (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) == 0) {
        return false;
    }
    const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // The merged flags tell what the pair contains, not which side has it. A static trigger (1)
    // and a kinematic body (2) give 3 and pass; a static solid (0) and the same body give 2 and
    // are dropped.
    const int flags = o0->getUserIndex2() | o1->getUserIndex2();
    if (flags & kPairDynamic) {
        return true;
    }
    // Without a dynamic body only a trigger touched by a kinematic body reports anything;
    // static pairs (the table against the walls) are never looked at.
    return (flags & kPairTrigger) && (flags & kPairHasBody);
}

btDefaultCollisionConstructionInfo WorldImpl::CollisionInfo() {
    btDefaultCollisionConstructionInfo info;
    // Pool blocks big enough for the coin pair algorithm.
    info.m_customCollisionAlgorithmMaxElementSize = sizeof(CoinPairAlgorithm);
    return info;
}

// The world takes pointers to the dispatcher, broadphase, solver and config, so the header must
// declare those members before it.
WorldImpl::WorldImpl(PhysicsWorld& o)
    : owner(o),
      config(CollisionInfo()),
      dispatcher(&config),
      world(&dispatcher, &broadphase, &solver, &config) {
    // Until masks are set, every layer may touch every other.
    layerMasks.fill(0xffffffffu);
    // Bullet looks an algorithm up by the ordered pair of shape types, so cylinder against box is
    // registered both ways round.
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE,
                                           &coinPairs);
    dispatcher.registerCollisionCreateFunc(CYLINDER_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                           &coinPairs);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE,
                                           &coinPairs);
    dispatcher.setNearCallback(&CoinPairAlgorithm::NearCallback);
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Sleeping coins keep their bounds; what moves by code updates its own (Sync).
    world.setForceUpdateAllAabbs(false);
}

// Takes every object out while the Bullet world still exists. The component states live on, and
// their cleared world pointer turns a later Remove or MarkDirty into a no-op.
WorldImpl::~WorldImpl() {
    for (Collider* c : colliders) {
        auto& st = Access::State(*c);
        RemoveObject(*c);
        st.world = nullptr;
        st.body = nullptr;
    }
    for (RigidBody* b : bodies) {
        RemoveBody(*b);
        Access::State(*b).world = nullptr;
    }
    colliders.clear();
    bodies.clear();
}

// Only registers and flags the collider; its Bullet object is made later, when ResolveCollider
// knows whether it is static or part of a body.
void WorldImpl::Add(Collider& c) {
    auto& st = Access::State(c);
    st.world = &owner;
    st.index = colliders.size();
    st.body = nullptr;
    st.dirty = st.shapeDirty = true;
    ++st.generation;
    colliders.push_back(&c);
    structureDirty = true;
}

void WorldImpl::Remove(Collider& c) {
    auto& st = Access::State(c);
    // Also covers a collider that was already removed.
    if (st.world != &owner) {
        return;
    }
    // This takes out a static object or a rider. A collider that is part of a body's shape has no
    // object of its own in the world, so it goes when the marked body is rebuilt.
    RemoveObject(c);
    if (st.body) {
        MarkDirty(*st.body);
        st.body = nullptr;
    }
    SwapRemove(colliders, st.index);
    st.world = nullptr;
    // Gives up only the collider's share; the body's heldShapes keeps the shape alive until the
    // rebuild.
    st.shape.reset();
}

void WorldImpl::Add(RigidBody& b) {
    auto& st = Access::State(b);
    st.world = &owner;
    st.index = bodies.size();
    st.dirty = true;
    st.wake = true;
    bodies.push_back(&b);
    structureDirty = true;
    // Colliders below that were static (or belonged to an outer body) may now be ours.
    std::vector<Collider*> below;
    b.GetGameObject()->GetComponentsInChildren(below, false);
    for (Collider* c : below) {
        MarkDirty(*c);
    }
}

// RemoveBody must run first, because it needs the rider list to take their objects out. The
// colliders are then detached and queued, and resolving them finds an outer body or makes them
// static.
void WorldImpl::Remove(RigidBody& b) {
    auto& st = Access::State(b);
    if (st.world != &owner) {
        return;
    }
    RemoveBody(b);
    for (auto* list : {&st.shapeColliders, &st.riders}) {
        for (Collider* c : *list) {
            Access::State(*c).body = nullptr;
            MarkDirty(*c);
        }
        list->clear();
    }
    SwapRemove(bodies, st.index);
    st.world = nullptr;
}

// Sets the component's own flag and the world-wide one together. Components not registered here
// are ignored, so setters may call it at any time.
void WorldImpl::MarkDirty(Collider& c) {
    auto& st = Access::State(c);
    if (st.world == &owner) {
        st.dirty = true;
        structureDirty = true;
    }
}

void WorldImpl::MarkDirty(RigidBody& b) {
    auto& st = Access::State(b);
    if (st.world == &owner) {
        st.dirty = true;
        structureDirty = true;
    }
}

// Finds the nearest registered RigidBody, starting at the collider's own object and going up
// through its parents. Static colliders are built at once; for the others only the body is marked,
// and RebuildBody does the work.
void WorldImpl::ResolveCollider(Collider& c) {
    auto& st = Access::State(c);
    st.dirty = false;
    RigidBody* body = nullptr;
    for (GameObject* g = c.GetGameObject(); g && !body; g = g->Parent()) {
        RigidBody* rb = g->GetComponent<RigidBody>();
        if (rb && Access::State(*rb).world == &owner) {
            body = rb;
        }
    }
    // Both bodies need a rebuild: the old one loses a shape, the new one gains it.
    if (body != st.body) {
        if (st.body) {
            MarkDirty(*st.body);
        }
        st.body = body;
        if (body) {
            MarkDirty(*body);
        }
    }
    if (!body) {
        BuildStatic(c);
    } else if (st.shapeDirty) {
        // Same body but a changed shape: a sleeping body has to wake, since its contacts may no
        // longer hold.
        MarkDirty(*body);
        Access::State(*body).wake = true;
    }
}

// Index 3 carries the packed combine modes, index 2 the flags that LayerPairFilter reads.
void WorldImpl::ConfigureObject(btCollisionObject& obj, Collider& c, int pairFlags) {
    const auto material = c.SharedMaterial();
    obj.setFriction(material->dynamicFriction);
    obj.setRestitution(material->bounciness);
    obj.setUserIndex3(CombineBits(*material));
    obj.setUserIndex2(pairFlags);
}

void WorldImpl::BuildStatic(Collider& c) {
    auto& st = Access::State(c);
    // Taken out before shape, flags and layer change, so that adding it again makes a proxy with
    // the new bounds and filter bits.
    RemoveObject(c);
    const Transform& t = c.GetTransform();
    const glm::vec3 scale = t.LossyScale();
    st.shape = shapes.Get(c.Describe(scale));
    st.shapeScale = scale;
    st.shapeDirty = false;
    if (!st.object) {
        st.object = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& obj = *st.object;
    obj.setUserPointer(&c);
    obj.setUserIndex(kOwnerCollider);
    obj.setCollisionShape(st.shape.get());
    obj.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                          (c.IsTrigger() ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    obj.setWorldTransform(ColliderWorldPose(c, scale));
    obj.setInterpolationWorldTransform(obj.getWorldTransform());
    ConfigureObject(obj, c, c.IsTrigger() ? kPairTrigger : 0);
    st.layer = c.GetGameObject()->Layer();
    // One bit per layer: layer 3 gives group 8.
    const uint32_t group = 1u << st.layer;
    // In a full world the object stays built but outside, and objectInWorld stays false so that
    // RemoveObject skips it.
    if (!HasRoom(*c.GetGameObject(), 1)) {
        return;
    }
    world.addCollisionObject(&obj, static_cast<int>(group), MaskOf(group));
    st.objectInWorld = true;
    st.version = t.Version();
    if (c.IsTrigger()) {
        return;  // pushes nothing, and finds sleepers itself (SyncStatic)
    }
    // Sleeping bodies that overlap the new solid's bounds are woken so that they react to it.
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    WakeBodiesIn(lo, hi);
}

// May be called repeatedly. The btCollisionObject stays with the collider for reuse.
void WorldImpl::RemoveObject(Collider& c) {
    auto& st = Access::State(c);
    if (st.objectInWorld) {
        world.removeCollisionObject(st.object.get());
        st.objectInWorld = false;
    }
}

// Saves the velocities into the component, where they wait for the body to come back, then takes
// out the body and its riders. The btRigidBody itself is kept.
void WorldImpl::RemoveBody(RigidBody& b) {
    auto& st = Access::State(b);
    if (!st.inWorld) {
        return;
    }
    Access::StoredVelocity(b) = ToGlm(st.body->getLinearVelocity());
    Access::StoredAngularVelocity(b) = ToGlm(st.body->getAngularVelocity());
    world.removeRigidBody(st.body.get());
    for (Collider* r : st.riders) {
        RemoveObject(*r);
    }
    st.inWorld = false;
}

void WorldImpl::RebuildBody(RigidBody& b) {
    auto& st = Access::State(b);
    // The old state is read before RemoveBody, which clears inWorld.
    const bool wasInWorld = st.inWorld;
    const bool wasAsleep = wasInWorld && st.body->getActivationState() == ISLAND_SLEEPING;
    const btTransform oldPose = st.body ? st.body->getWorldTransform() : btTransform::getIdentity();
    RemoveBody(b);
    st.dirty = false;

    GameObject* owner = b.GetGameObject();
    std::vector<Collider*> all, solids, triggers;
    owner->GetComponentsInChildren(all, false);
    // The search also returns colliders of bodies further down, hence the check on the resolved
    // body.
    for (Collider* c : all) {
        const auto& cst = Access::State(*c);
        if (cst.world == &this->owner && cst.body == &b) {
            (c->IsTrigger() ? triggers : solids).push_back(c);
        }
    }
    // Solids form the shape and triggers ride along as separate objects. With triggers alone, they
    // become the shape and the whole body pushes nothing.
    const bool allTriggers = solids.empty() && !triggers.empty();
    st.shapeColliders = solids.empty() ? triggers : solids;
    st.riders = solids.empty() ? std::vector<Collider*>{} : triggers;

    // The body's pose: its own while it keeps moving, the transform's when code moved it.
    const Transform& t = owner->GetTransform();
    const btTransform pose =
        (wasInWorld && t.Version() == st.version) ? oldPose : ObjectWorldPose(*owner);
    const btTransform inv = pose.inverse();

    uint32_t group = 0;
    // An existing btRigidBody still points at the old shape until setCollisionShape below, so it
    // must not use its shape in between.
    st.heldShapes.clear();
    st.compound.reset();
    for (auto* list : {&st.shapeColliders, &st.riders}) {
        for (Collider* c : *list) {
            auto& cst = Access::State(*c);
            // A collider that was static until now still has its own object in the world, which
            // would collide with the body it has joined.
            RemoveObject(*c);
            const Transform& ct = c->GetTransform();
            const glm::vec3 scale = ct.LossyScale();
            cst.shape = shapes.Get(c->Describe(scale));
            cst.shapeScale = scale;
            cst.shapeDirty = false;
            cst.version = ct.Version();
            cst.layer = c->GetGameObject()->Layer();
            cst.local = inv * ColliderWorldPose(*c, scale);
            if (list == &st.shapeColliders) {
                // Layers add up over the shape colliders: layers 0 and 3 give group 9. Riders keep
                // their own layer.
                group |= 1u << cst.layer;
                st.heldShapes.push_back(cst.shape);
            }
        }
    }
    // A lone shape can be used directly only if it sits at the body's origin; an offset or a child
    // object needs a compound to hold the local pose. A body without colliders gets an empty
    // compound.
    btCollisionShape* shape = nullptr;
    if (st.shapeColliders.size() == 1 && st.shapeColliders[0]->GetGameObject() == owner &&
        st.shapeColliders[0]->Center() == glm::vec3(0.0f)) {
        shape = st.heldShapes[0].get();
    } else {
        // Past eight children the compound keeps a bounds tree of its own.
        st.compound = std::make_unique<btCompoundShape>(st.shapeColliders.size() > 8);
        for (Collider* c : st.shapeColliders) {
            const auto& cst = Access::State(*c);
            // Added in list order, because ColliderOf uses the child index to look up
            // shapeColliders.
            st.compound->addChildShape(cst.local, cst.shape.get());
        }
        shape = st.compound.get();
    }
    if (group == 0) {
        group = 1u << owner->Layer();
    }

    const bool kinematic = b.IsKinematic();
    const float mass = kinematic ? 0.0f : b.Mass();
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
        if (st.shapeColliders.empty()) {
            // An empty compound gives no useful inertia, and zero would stop torques from turning
            // the body. Mass 2 gives 0.2 on each axis.
            inertia = btVector3(1, 1, 1) * (0.1f * mass);
        } else {
            shape->calculateLocalInertia(mass, inertia);
        }
    }
    if (!st.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        st.body = std::make_unique<btRigidBody>(info);
        st.body->setUserPointer(&b);
        st.body->setUserIndex(kOwnerBody);
    } else {
        st.body->setCollisionShape(shape);
        st.body->setMassProps(mass, inertia);
    }
    btRigidBody& rb = *st.body;
    if (!wasInWorld) {
        // Velocities set while it was out of the world (or kept from before) apply now.
        rb.setLinearVelocity(ToBt(Access::StoredVelocity(b)));
        rb.setAngularVelocity(ToBt(Access::StoredAngularVelocity(b)));
    }
    rb.setWorldTransform(pose);
    // A rebuild in place keeps its interpolation pose; only a new or moved body starts over from
    // the new one.
    if (!wasInWorld || !(pose == oldPose)) {
        rb.setInterpolationWorldTransform(pose);
    }
    // World-space inertia depends on mass and rotation, so this follows both.
    rb.updateInertiaTensor();
    // Bullet marks a body of zero mass as static when its mass is set, so the flags are cleared
    // and chosen again after that.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    if (allTriggers) {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    rb.setCollisionFlags(flags);
    if (!st.shapeColliders.empty()) {
        ConfigureObject(rb, *st.shapeColliders[0], 0);
    }
    // Must follow ConfigureObject, which has just written 0 here.
    rb.setUserIndex2((allTriggers ? kPairTrigger : 0) | kPairHasBody |
                     (kinematic ? 0 : kPairDynamic));

    // Sweep and CCD thresholds from the smallest half extent of the body's shape.
    btVector3 lo, hi;
    shape->getAabb(btTransform::getIdentity(), lo, hi);
    const btVector3 half = (hi - lo) * 0.5f;
    // Half extents of 0.5, 0.1 and 0.5 give 0.1, and with it a CCD sphere of 0.08, provided
    // kMinShapeSize is no larger.
    const float minHalf = st.shapeColliders.empty()
                              ? 0.05f
                              : std::max(std::min({half.x(), half.y(), half.z()}), kMinShapeSize);
    st.sweepThreshold = minHalf;
    st.sweepRadius = minHalf;
    if (!kinematic && !allTriggers) {
        rb.setCcdMotionThreshold(minHalf);
        rb.setCcdSweptSphereRadius(0.8f * minHalf);
    } else {
        // A zero threshold turns Bullet's CCD off for this body.
        rb.setCcdMotionThreshold(0.0f);
    }
    ApplyBodySettings(b);

    // Body and riders go in together or not at all.
    if (!HasRoom(*owner, 1 + static_cast<int>(st.riders.size()))) {
        return;
    }
    const bool detect = b.DetectCollisions();
    // Group and mask 0 fail every pair test, yet the body is still in the world and moves.
    const int g = detect ? static_cast<int>(group) : 0;
    world.addRigidBody(&rb, g, detect ? MaskOf(group) : 0);
    st.inWorld = true;
    st.version = t.Version();
    st.layer = owner->Layer();
    if (kinematic) {
        rb.forceActivationState(ISLAND_SLEEPING);  // see DriveKinematic
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        // Start and end are equal, so the kinematic path holds no motion yet.
        st.tickStart = st.tickEnd = pose;
    } else if (Access::StoredSleeping(b) || (wasAsleep && !st.wake)) {
        // A stored sleep request wins even over wake; otherwise a sleeper stays asleep through a
        // rebuild unless wake was set.
        rb.forceActivationState(ISLAND_SLEEPING);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else {
        rb.forceActivationState(ACTIVE_TAG);
        rb.setDeactivationTime(0.0f);
    }
    st.wasAwake = true;
    // The requests are used up only here, so a body turned away by HasRoom keeps them for its next
    // rebuild.
    st.wake = false;
    Access::StoredSleeping(b) = false;

    for (Collider* r : st.riders) {
        auto& cst = Access::State(*r);
        if (!cst.object) {
            cst.object = std::make_unique<btCollisionObject>();
        }
        btCollisionObject& obj = *cst.object;
        obj.setUserPointer(r);
        obj.setUserIndex(kOwnerCollider);
        obj.setCollisionShape(cst.shape.get());
        obj.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
        obj.setWorldTransform(pose * cst.local);
        ConfigureObject(obj, *r, kPairTrigger | kPairHasBody | (kinematic ? 0 : kPairDynamic));
        // Bullet skips pairs in which both sides are inactive; a rider that never sleeps still
        // finds sleeping bodies.
        obj.forceActivationState(DISABLE_DEACTIVATION);
        const uint32_t rg = detect ? 1u << cst.layer : 0;
        world.addCollisionObject(&obj, static_cast<int>(rg), detect ? MaskOf(rg) : 0);
        cst.objectInWorld = true;
    }
}

// With a limit of 100 and 98 objects present, a body with two riders needs 101 and is refused. The
// message is printed only for the first refusal.
bool WorldImpl::HasRoom(const GameObject& g, int objects) {
    if (world.getNumCollisionObjects() + objects <= objectLimit) {
        return true;
    }
    if (!reportedFull) {
        reportedFull = true;
        std::fprintf(stderr,
                     "physics: the world is full (%d objects); '%s' and any others that do not "
                     "fit take no part in physics\n",
                     world.getNumCollisionObjects(), g.Name().c_str());
    }
    return false;
}

Collider* WorldImpl::ColliderOf(const btCollisionObject* obj, int childIndex) const {
    if (!obj) {
        return nullptr;
    }
    if (obj->getUserIndex() == kOwnerCollider) {
        return static_cast<Collider*>(obj->getUserPointer());
    }
    if (obj->getUserIndex() == kOwnerBody) {
        const auto& st = Access::State(*static_cast<RigidBody*>(obj->getUserPointer()));
        if (st.shapeColliders.empty()) {
            return nullptr;
        }
        // An index that is negative or out of range falls back to the first collider, as for a
        // body with a single direct shape.
        const size_t i =
            childIndex >= 0 && static_cast<size_t>(childIndex) < st.shapeColliders.size()
                ? static_cast<size_t>(childIndex)
                : 0;
        return st.shapeColliders[i];
    }
    return nullptr;
}

// A rider leads to the body it rides on, a static collider to nullptr.
RigidBody* WorldImpl::BodyOf(const btCollisionObject* obj) const {
    if (obj && obj->getUserIndex() == kOwnerBody) {
        return static_cast<RigidBody*>(obj->getUserPointer());
    }
    if (obj && obj->getUserIndex() == kOwnerCollider) {
        return Access::State(*static_cast<Collider*>(obj->getUserPointer())).body;
    }
    return nullptr;
}

// Joins the masks of all layers in the group, so a body with several layers may touch whatever one
// of them may. Group 0 gives mask 0.
int WorldImpl::MaskOf(uint32_t groupBits) const {
    uint32_t mask = 0;
    for (int i = 0; i < 32; ++i) {
        if (groupBits & (1u << i)) {
            mask |= layerMasks[static_cast<size_t>(i)];
        }
    }
    return static_cast<int>(mask);
}

void WorldImpl::WakeBodiesIn(const btVector3& lo, const btVector3& hi) {
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // Kinematic bodies are left alone: RebuildBody puts them in the sleeping state on
            // purpose.
            if (obj->getUserIndex() == kOwnerBody && !obj->isStaticOrKinematicObject() &&
                obj->getActivationState() == ISLAND_SLEEPING) {
                obj->activate(true);
            }
            // Returning true keeps the query going through the remaining proxies.
            return true;
        }
    } waker;
    broadphase.aabbTest(lo, hi, waker);
}

// Leaves the scale out, since a Bullet transform holds only rotation and position; scale reaches
// the shapes through Describe.
btTransform ObjectWorldPose(const GameObject& g) {
    const Transform& t = g.GetTransform();
    return MakeTransform(t.Position(), t.Rotation());
}

// The centre is scaled, then rotated, then moved. Centre (1, 0, 0) at scale 2, turned 90 degrees
// about z at position (5, 0, 0), ends at (5, 2, 0).
btTransform ColliderWorldPose(const Collider& c, const glm::vec3& lossyScale) {
    const Transform& t = c.GetTransform();
    const glm::quat rot = t.Rotation();
    return MakeTransform(t.Position() + rot * (c.Center() * lossyScale), rot);
}

}  // namespace engine::physics_detail
