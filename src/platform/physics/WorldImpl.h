#pragma once
// The inside of the physics world, shared by the physics sources (never by game code): the
// Bullet objects, the state each collider and body keeps there, and the registry that turns
// components into Bullet objects.
//
// Mapping: a static collider owns a btCollisionObject. A RigidBody owns one btRigidBody whose
// shape is its colliders' shapes (one directly, several in a compound); trigger colliders on a
// body with solid ones ride along as their own objects. User pointer and index of every Bullet
// object lead back to the component; userIndex2 carries the pair-filter flags.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/BulletMath.h"
#include "platform/physics/CoinPairAlgorithm.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactIslands.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/FieldBroadphase.h"
#include "platform/physics/FieldDynamicsWorld.h"
#include "platform/physics/PairDispatcher.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/ShapeCache.h"
#include "platform/physics/SolverRows.h"

namespace engine::physics_detail {

enum OwnerKind : int { kOwnerCollider = 1, kOwnerBody = 2 };
enum PairFlags : int { kPairTrigger = 1, kPairHasBody = 2, kPairDynamic = 4 };

struct ColliderState {
    PhysicsWorld* world = nullptr;  // set while registered (enabled and active)
    size_t index = 0;               // in WorldImpl::colliders
    RigidBody* body = nullptr;      // the body it belongs to; nullptr: static
    std::shared_ptr<btCollisionShape> shape;
    glm::vec3 shapeScale{0.0f};
    std::unique_ptr<btCollisionObject> object;  // static, or a trigger riding a solid body
    bool objectInWorld = false;
    bool dirty = true;         // which body it belongs to must be worked out again
    bool shapeDirty = true;    // size, centre or material changed
    uint64_t version = ~0ull;  // transform version last seen
    int layer = -1;
    uint32_t generation = 0;
    btTransform local = btTransform::getIdentity();  // pose in its body's frame
};

struct BodyState {
    PhysicsWorld* world = nullptr;
    size_t index = 0;  // in WorldImpl::bodies
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    // The shapes it is made of, kept alive until it is built again (a collider may go first).
    std::vector<std::shared_ptr<btCollisionShape>> heldShapes;
    std::vector<Collider*> shapeColliders;  // compound child index -> collider
    std::vector<Collider*> riders;
    bool inWorld = false;
    bool dirty = true;
    bool wake = false;  // the next rebuild wakes it (new shape, new in the world)
    uint64_t version = ~0ull;
    int layer = -1;
    btVector3 force{0, 0, 0};  // to act through the next tick
    btVector3 torque{0, 0, 0};
    bool hasMoveTarget = false;
    btTransform moveTarget = btTransform::getIdentity();
    btTransform tickStart = btTransform::getIdentity();  // kinematic path of the tick
    btTransform tickEnd = btTransform::getIdentity();
    btVector3 preStepVelocity{0, 0, 0};
    bool wasAwake = true;         // awake at the last write-back: its last motion still goes out
    float sweepThreshold = 0.1f;  // motion per substep past which the body is swept
    float sweepRadius = 0.1f;
};

// Private parts of the components, for the physics sources.
struct Access {
    static ColliderState& State(const Collider& c) { return *c.m_State; }
    static BodyState& State(const RigidBody& b) { return *b.m_State; }
    static glm::vec3& StoredVelocity(RigidBody& b) { return b.m_Velocity; }
    static glm::vec3& StoredAngularVelocity(RigidBody& b) { return b.m_AngularVelocity; }
    static bool& StoredSleeping(RigidBody& b) { return b.m_Sleeping; }
};

class LayerPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

struct WorldImpl {
    explicit WorldImpl(PhysicsWorld& owner);
    static btDefaultCollisionConstructionInfo CollisionInfo();
    ~WorldImpl();

    // Registry (components call these from OnEnable/OnDisable and their setters).
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(RigidBody& b);
    void Remove(RigidBody& b);
    void MarkDirty(Collider& c);
    void MarkDirty(RigidBody& b);
    void MaterialChanged(Collider& c);
    // Drag, constraints, gravity and sleep thresholds of one body from its fields and the
    // world settings.
    void ApplyBodySettings(RigidBody& b);

    // Brings Bullet up to date with the components: before every step (tickStart, which also
    // sets the kinematic paths of the tick) and every query.
    void Sync(bool tickStart);
    // One substep's worth of kinematic motion, pending forces and fast-body sweeps.
    void BeforeSubstep(int substep, int substeps, double endTime, float h, int& sweeps);
    void AfterSubstep();
    // Moving bodies' poses into their transforms.
    void WriteBack();

    Collider* ColliderOf(const btCollisionObject* obj, int childIndex) const;
    RigidBody* BodyOf(const btCollisionObject* obj) const;
    int MaskOf(uint32_t groupBits) const;
    void WakeBodiesIn(const btVector3& aabbMin, const btVector3& aabbMax);
    void ApplyBodyPose(RigidBody& b, const btTransform& pose, bool teleport);

    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    PairDispatcher dispatcher;
    btGjkEpaPenetrationDepthSolver penetrationSolver;
    CoinPairAlgorithm::CreateFunc coinPairs{&penetrationSolver};
    FieldBroadphase broadphase;
    FastRowSolver solver;
    FieldDynamicsWorld world;
    LayerPairFilter filter;
    ShapeCache shapes;
    ContactTracker contacts;
    std::vector<Collider*> colliders;
    std::vector<RigidBody*> bodies;
    bool structureDirty = false;
    std::array<uint32_t, 32> layerMasks;           // bit j of entry i: layers i and j may touch
    int objectLimit = FieldBroadphase::kCapacity;  // tests lower it
    bool reportedFull = false;                     // the world said once that it was full

private:
    void ResolveCollider(Collider& c);
    void BuildStatic(Collider& c);
    void RemoveObject(Collider& c);
    void RebuildBody(RigidBody& b);
    void RemoveBody(RigidBody& b);
    void SyncStatic(Collider& c);
    void SyncBody(RigidBody& b, bool tickStart);
    void SweepFastBody(RigidBody& b, float h);
    void DriveKinematic(RigidBody& b, const btTransform& target, float h);
    void ConfigureObject(btCollisionObject& obj, Collider& c, int pairFlags);
    // Whether `objects` more fit in the broadphase; says so once when they do not.
    bool HasRoom(const GameObject& g, int objects);
};

// Pose of a collider's shape in the world: its object's position and rotation plus the
// scaled centre offset.
btTransform ColliderWorldPose(const Collider& c, const glm::vec3& lossyScale);
btTransform ObjectWorldPose(const GameObject& g);

// Whether a collider's scale still fits the shape built for `built`. A scale read back from a
// rotating object's matrix wanders in its last bits from frame to frame (a walking monster's
// trigger was rebuilt, and its broadphase proxy made again, three times a tick); only a real
// change of size builds the shape again.
inline bool SameScale(const glm::vec3& scale, const glm::vec3& built) {
    constexpr float kRelative = 1e-5f;
    for (int k = 0; k < 3; ++k) {
        const float limit = kRelative * std::max(std::abs(scale[k]), std::abs(built[k]));
        if (std::abs(scale[k] - built[k]) > limit) {
            return false;
        }
    }
    return true;
}

}  // namespace engine::physics_detail
