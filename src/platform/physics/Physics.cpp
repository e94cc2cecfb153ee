/*
 * Answers ray and sphere queries and forwards global settings to the current world. A query first
 * syncs the world, then runs a Bullet test whose callback filters by layer and trigger, and sorts
 * what was collected before returning it. Most settings are edited in a copy of PhysicsSettings
 * and handed back whole, so SetSettings can clamp and apply them. Layer pairs are kept apart from
 * those, in a symmetric table of masks in WorldImpl.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/core/GameObject.h"
#include "platform/physics/WorldImpl.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

using physics_detail::Access;
using physics_detail::ToBt;
using physics_detail::ToGlm;
using physics_detail::WorldImpl;

// Returns null when there is no world, which each caller must test before using the result.
WorldImpl* SyncedWorld() {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        return nullptr;
    }
    w->Impl().Sync(false);
    return &w->Impl();
}

// needsCollision judges a whole collision object by its filter group; this judges the single
// collider that was hit, which is why the layer is tested again.
bool Accepts(const Collider* c, uint32_t layerMask, QueryTriggers triggers) {
    return c && (layerMask & (1u << c->GetGameObject()->Layer())) &&
           (triggers == QueryTriggers::Collide || !c->IsTrigger());
}

// Rays test colliders by their own layer, not by the pair masks bodies collide with.
class RayCollector : public btCollisionWorld::RayResultCallback {
public:
    RayCollector(WorldImpl& world, uint32_t mask, QueryTriggers triggers, bool all)
        : m_World(world), m_Mask(mask), m_Triggers(triggers), m_All(all) {
        // Bullet's default cast against convex shapes stops within a fraction of the ray's
        // length: ~1 cm off on a 50-unit ray, worse on the touch test's 1000. GJK's is exact
        // to a millimetre.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & m_Mask) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet puts the child's index in m_triangleIndex; -1 tells
        // ColliderOf that there is none.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = m_World.ColliderOf(r.m_collisionObject, child);
        if (!Accepts(c, m_Mask, m_Triggers)) {
            // Returning the fraction unchanged leaves the ray at its present length, so a refused
            // collider does not hide those behind it.
            return m_closestHitFraction;
        }
        // Bullet gives some normals in the object's own space; these need its rotation, but not
        // its position.
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() *
                                                r.m_hitNormalLocal;
        hits.push_back({c, r.m_hitFraction, n});
        m_collisionObject = r.m_collisionObject;
        // Shortening the ray lets Bullet skip whatever lies farther. When all hits are wanted the
        // fraction stays at its initial 1, so nothing is cut off.
        if (!m_All) {
            m_closestHitFraction = r.m_hitFraction;
        }
        return m_closestHitFraction;
    }

    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

private:
    WorldImpl& m_World;
    uint32_t m_Mask;
    QueryTriggers m_Triggers;
    bool m_All;
};

std::vector<RaycastHit> Cast(const Ray& ray, float maxDistance, uint32_t layerMask,
                             QueryTriggers triggers, bool all) {
    std::vector<RaycastHit> out;
    WorldImpl* w = SyncedWorld();
    const float len = glm::length(ray.direction);
    // The comparisons are negated so that NaN fails them too: a NaN length or distance gives an
    // empty result, as zero does.
    if (!w || !(len > 1e-12f) || !(maxDistance > 0.0f) || !std::isfinite(len)) {
        return out;
    }
    // The cap keeps the end point finite even when the caller passes an infinite distance.
    const float dist = std::min(maxDistance, Physics::kInfinity);
    const glm::vec3 dir = ray.direction / len;
    const btVector3 from = ToBt(ray.origin), to = ToBt(ray.origin + dir * dist);
    RayCollector collector(*w, layerMask, triggers, all);
    w->world.rayTest(from, to, collector);
    // Bullet reports hits in no order of distance, and even a closest-hit cast may have collected
    // several before the nearest. Equal fractions keep the order in which they were reported.
    std::stable_sort(collector.hits.begin(), collector.hits.end(),
                     [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : collector.hits) {
        RaycastHit hit;
        hit.collider = h.collider;
        hit.gameObject = h.collider->GetGameObject();
        hit.rigidbody = Access::State(*h.collider).body;
        // The fraction refers to the capped length, and dir has unit length, so this is in world
        // units: 0.2 of a 50-unit ray is 10, however long ray.direction was.
        hit.distance = h.fraction * dist;
        hit.point = ray.origin + dir * hit.distance;
        hit.normal = ToGlm(h.normal.normalized());
        out.push_back(hit);
        if (!all) {
            break;
        }
    }
    return out;
}

WorldImpl* WorldForSetting(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) {
        std::fprintf(stderr, "physics: no physics world; %s ignored\n", what);
        return nullptr;
    }
    return &w->Impl();
}

// The whole struct passes through SetSettings, so its limits hold here too: an iteration count of
// 0 is stored as 1, and a negative bounce threshold as 0.
template <class F>
void ChangeSettings(const char* what, F&& change) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) {
        PhysicsSettings s = w->Settings();
        change(s);
        w->SetSettings(s);
    } else {
        std::fprintf(stderr, "physics: no physics world; %s ignored\n", what);
    }
}

}  // namespace

// On a miss hit keeps whatever the caller had in it.
bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                      QueryTriggers triggers) {
    auto hits = Cast(ray, maxDistance, layerMask, triggers, false);
    if (hits.empty()) {
        return false;
    }
    hit = hits.front();
    return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) {
    return !Cast(ray, maxDistance, layerMask, triggers, false).empty();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, uint32_t layerMask,
                                            QueryTriggers triggers) {
    return Cast(ray, maxDistance, layerMask, triggers, true);
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              uint32_t layerMask, QueryTriggers triggers) {
    std::vector<Collider*> out;
    WorldImpl* w = SyncedWorld();
    // Written so that NaN is refused as well; a radius of zero is allowed and is raised to
    // kMinShapeSize below.
    if (!w || !(radius >= 0.0f) || !std::isfinite(radius)) {
        return out;
    }
    struct Collector : btCollisionWorld::ContactResultCallback {
        WorldImpl* world;
        uint32_t mask;
        QueryTriggers triggers;
        std::vector<Collider*>* out;
        const btCollisionObject* probe;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return (static_cast<uint32_t>(proxy->m_collisionFilterGroup) & mask) != 0;
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                                 int i0, const btCollisionObjectWrapper* w1, int, int i1) override {
            // A positive distance is a gap between the surfaces; only touching or overlapping
            // points count.
            if (cp.getDistance() > 0.0f) {
                return 0;
            }
            // The query sphere may be either side.
            const bool sphereFirst = w0->getCollisionObject() == probe;
            // The child index must come from the same side as the object, so i1 goes with w1 and
            // i0 with w0.
            Collider* c = sphereFirst ? world->ColliderOf(w1->getCollisionObject(), i1)
                                      : world->ColliderOf(w0->getCollisionObject(), i0);
            if (Accepts(c, mask, triggers)) {
                out->push_back(c);
            }
            return 0;
        }
    } collector;
    collector.world = w;
    collector.mask = layerMask;
    collector.triggers = triggers;
    collector.out = &out;
    btSphereShape sphere(std::max(radius, physics_detail::kMinShapeSize));
    // The probe is never added to the world; it and its shape live on the stack and need to last
    // only through contactTest.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    collector.probe = &probe;
    w->world.contactTest(&probe, collector);
    // A collider can be reported once per contact point. Sorting by id puts the repeats side by
    // side, as std::unique requires.
    std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) {
        return a->InstanceId() < b->InstanceId();
    });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

void Physics::SetGravity(const glm::vec3& gravity) {
    ChangeSettings("gravity", [&](PhysicsSettings& s) { s.gravity = gravity; });
}

glm::vec3 Physics::Gravity() {
    // Without a world this gives the default of a fresh PhysicsSettings, not zero.
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->Settings().gravity : PhysicsSettings{}.gravity;
}

void Physics::SetBounceThreshold(float speed) {
    ChangeSettings("bounce threshold", [&](PhysicsSettings& s) { s.bounceThreshold = speed; });
}

void Physics::SetSleepThreshold(float energyPerMass) {
    ChangeSettings("sleep threshold",
                   [&](PhysicsSettings& s) { s.sleepThreshold = energyPerMass; });
}

void Physics::SetSolverIterationCount(int iterations) {
    ChangeSettings("solver iterations",
                   [&](PhysicsSettings& s) { s.solverIterations = iterations; });
}

void Physics::SetFixedDeltaTime(float seconds) {
    // The engine's tick drives the world; each tick is split into the world's substeps.
    Time::SetFixedDeltaTime(seconds);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Must come before the shifts and the table access: a layer outside 0 to 31 would make both
    // undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        std::fprintf(stderr, "physics: layers %d and %d: out of range\n", a, b);
        return;
    }
    WorldImpl* w = WorldForSetting("layer collision");
    if (!w) {
        return;
    }
    const auto ua = static_cast<size_t>(a), ub = static_cast<size_t>(b);
    if (ignore) {
        // Both rows change together to keep the table symmetric: for layers 3 and 5, bit 5 of row
        // 3 and bit 3 of row 5 are cleared. GetIgnoreLayerCollision relies on this and reads one
        // row only.
        w->layerMasks[ua] &= ~(1u << b);
        w->layerMasks[ub] &= ~(1u << a);
    } else {
        w->layerMasks[ua] |= 1u << b;
        w->layerMasks[ub] |= 1u << a;
    }
    // Masks are given to Bullet when objects enter the world: put everything in again.
    for (Collider* c : w->colliders) {
        w->MarkDirty(*c);
    }
    for (RigidBody* body : w->bodies) {
        w->MarkDirty(*body);
    }
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // A bad layer or a lack of world reads as "not ignored", with no message.
    if (!w || a < 0 || a > 31 || b < 0 || b > 31) {
        return false;
    }
    return (w->Impl().layerMasks[static_cast<size_t>(a)] & (1u << b)) == 0;
}

// The clock moves once per tick, after the last substep and before contact events are delivered,
// so code run by those events reads the time at the tick's end.
double Physics::SimulationTime() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->SimulationTime() : 0.0;
}

}  // namespace engine
