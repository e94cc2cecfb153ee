// Fast small bodies (shots) cover more than their own size in one substep and could jump a
// thin trigger or wall between two discrete tests. Before the substep their shape is swept
// along the motion; what it meets is reported as touched. Bullet's own CCD (set up per body)
// keeps solid bodies from passing solid walls; this sweep is what lets triggers see them.
#include "platform/physics/WorldImpl.h"

namespace engine::physics_detail {
namespace {

class SweepCollector : public btCollisionWorld::ConvexResultCallback {
public:
    // A solid body's sweep is only there for the triggers on its way (solids are Bullet's):
    // it skips the solids' narrow tests.
    SweepCollector(WorldImpl& world, const btCollisionObject* self, const RigidBody* body,
                   bool triggersOnly)
        : m_World(world), m_Self(self), m_Body(body), m_TriggersOnly(triggersOnly) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) {
            return false;
        }
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (m_TriggersOnly && !(obj->getUserIndex2() & kPairTrigger)) {
            return false;
        }
        return obj != m_Self && m_World.BodyOf(obj) != m_Body;
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        Hit hit;
        hit.object = r.m_hitCollisionObject;
        hit.child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hit.point = r.m_hitPointLocal;
        hit.normal = normalInWorld ? r.m_hitNormalLocal
                                   : r.m_hitCollisionObject->getWorldTransform().getBasis() *
                                         r.m_hitNormalLocal;
        hits.push_back(hit);
        return m_closestHitFraction;  // keep looking: every trigger on the way counts
    }

    struct Hit {
        const btCollisionObject* object;
        int child;
        btVector3 point, normal;
    };
    std::vector<Hit> hits;

private:
    WorldImpl& m_World;
    const btCollisionObject* m_Self;
    const RigidBody* m_Body;
    bool m_TriggersOnly;
};

}  // namespace

void WorldImpl::SweepFastBody(RigidBody& b, float h) {
    auto& st = Access::State(b);
    btRigidBody& rb = *st.body;
    if (st.shapeColliders.empty()) {
        return;
    }
    const btTransform from = rb.getWorldTransform();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + rb.getLinearVelocity() * h);
    btSphereShape sphere(st.sweepRadius);
    const btConvexShape* shape = rb.getCollisionShape()->isConvex()
                                     ? static_cast<const btConvexShape*>(rb.getCollisionShape())
                                     : &sphere;
    const bool selfTrigger = rb.getUserIndex2() & kPairTrigger;
    SweepCollector collector(*this, &rb, &b, !selfTrigger);
    collector.m_collisionFilterGroup = rb.getBroadphaseHandle()->m_collisionFilterGroup;
    collector.m_collisionFilterMask = rb.getBroadphaseHandle()->m_collisionFilterMask;
    world.convexSweepTest(shape, from, to, collector, 0.0f);
    Collider* self = st.shapeColliders[0];
    for (const auto& hit : collector.hits) {
        Collider* other = ColliderOf(hit.object, hit.child);
        // Solid against solid is Bullet's (its CCD stops the body at the wall).
        if (!other || (!selfTrigger && !other->IsTrigger())) {
            continue;
        }
        contacts.AddSweepHit(*self, *other, ToGlm(hit.point), ToGlm(hit.normal));
    }
}

}  // namespace engine::physics_detail
