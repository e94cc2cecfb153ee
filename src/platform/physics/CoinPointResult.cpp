/*
 * Writes a contact given as a normal, a point on B and a depth into the pair's persistent
 * manifold. The constructor settles whether the library has to do this, and addContactPoint then
 * either forwards the point or drops, adds or merges it here. Friction and restitution are kept
 * from the first accepted point on, so one object serves one pair of bodies.
 */
#include "platform/physics/CoinPointResult.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

#include "platform/physics/PoseLanes.h"

namespace engine::physics_detail {
namespace {

// Either body having one of these flags is enough to send the pair to the library: the steps below
// write no stiffness, damping or anchor data and clear a merged point's flags.
constexpr int kLibraryFlags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK |
                              btCollisionObject::CF_HAS_CONTACT_STIFFNESS_DAMPING |
                              btCollisionObject::CF_HAS_FRICTION_ANCHOR;

}  // namespace

CoinPointResult::CoinPointResult(btManifoldResult& out)
    : m_Out(out),
      m_Direct(gContactAddedCallback == nullptr && gContactStartedCallback == nullptr &&
               !((out.getBody0Internal()->getCollisionFlags() |
                  out.getBody1Internal()->getCollisionFlags()) &
                 kLibraryFlags)) {}

void CoinPointResult::addContactPoint(const btVector3& normalOnBInWorld,
                                      const btVector3& pointInWorld, btScalar depth) {
    if (!m_Direct) {
        m_Out.addContactPoint(normalOnBInWorld, pointInWorld, depth);
        return;
    }
    btPersistentManifold& m = *m_Out.getPersistentManifold();
    const btScalar threshold = m.getContactBreakingThreshold();
    // Depth is a signed gap, negative when the solids overlap. With a threshold of 0.02, depths of
    // 0.015 and -0.003 are kept and 0.03 is dropped.
    if (depth > threshold) {
        return;
    }
    const btCollisionObject* body0 = m_Out.getBody0Internal();
    const btCollisionObject* body1 = m_Out.getBody1Internal();
    // The manifold may hold the two bodies in the other order. Its local anchors must follow its
    // own order, because RefreshPoints applies body0's pose to m_localPointA and body1's to
    // m_localPointB.
    const bool isSwapped = m.getBody0() != body0;
    const btVector3 pointA = pointInWorld + normalOnBInWorld * depth;
    btVector3 localA, localB;
    if (isSwapped) {
        localA = InFrame(body1->getWorldTransform(), pointA);
        localB = InFrame(body0->getWorldTransform(), pointInWorld);
    } else {
        localA = InFrame(body0->getWorldTransform(), pointA);
        localB = InFrame(body1->getWorldTransform(), pointInWorld);
    }

    // btPersistentManifold::getCacheEntry.
    btScalar shortestDist = threshold * threshold;
    int insertIndex = -1;
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btVector3 diffA = m.getContactPoint(i).m_localPointA - localA;
        const btScalar distToManiPoint = diffA.dot(diffA);
        // Strictly less, so the nearest point wins and the lower index wins a tie. With a
        // threshold of 0.02 the limit starts at 0.0004; a point 0.01 away (0.0001) matches and
        // lowers it, and one 0.015 away (0.000225) then fails.
        if (distToManiPoint < shortestDist) {
            shortestDist = distToManiPoint;
            insertIndex = i;
        }
    }

    if (!m_Combined) {
        m_Friction = gCalculateCombinedFrictionCallback(body0, body1);
        m_Restitution = gCalculateCombinedRestitutionCallback(body0, body1);
        m_Rolling = gCalculateCombinedRollingFrictionCallback(body0, body1);
        m_Spinning = gCalculateCombinedSpinningFrictionCallback(body0, body1);
        m_Combined = true;
    }
    if (insertIndex < 0) {
        btManifoldPoint newPt(localA, localB, normalOnBInWorld, depth);
        newPt.m_positionWorldOnA = pointA;
        newPt.m_positionWorldOnB = pointInWorld;
        newPt.m_combinedFriction = m_Friction;
        newPt.m_combinedRestitution = m_Restitution;
        newPt.m_combinedRollingFriction = m_Rolling;
        newPt.m_combinedSpinningFriction = m_Spinning;
        // The friction directions are built from the normal, and the point must be complete before
        // the manifold takes its copy.
        btPlaneSpace1(newPt.m_normalWorldOnB, newPt.m_lateralFrictionDir1,
                      newPt.m_lateralFrictionDir2);
        // The part ids and indices stay the point's -1, as the near callback's result has
        // them.
        m.addManifoldPoint(newPt);
        return;
    }
    // replaceContactPoint without a friction anchor, written in place: the new point (as
    // btManifoldPoint's constructor and the steps above make it) keeping the old one's
    // lifetime, user data, impulses and last right-hand side.
    btManifoldPoint& p = m.getContactPoint(insertIndex);
    p.m_localPointA = localA;
    p.m_localPointB = localB;
    p.m_positionWorldOnB = pointInWorld;
    p.m_positionWorldOnA = pointA;
    p.m_normalWorldOnB = normalOnBInWorld;
    p.m_distance1 = depth;
    p.m_combinedFriction = m_Friction;
    p.m_combinedRollingFriction = m_Rolling;
    p.m_combinedSpinningFriction = m_Spinning;
    p.m_combinedRestitution = m_Restitution;
    p.m_partId0 = -1;
    p.m_partId1 = -1;
    p.m_index0 = -1;
    p.m_index1 = -1;
    p.m_contactPointFlags = 0;
    p.m_contactMotion1 = 0;
    p.m_contactMotion2 = 0;
    p.m_contactCFM = 0;
    p.m_contactERP = 0;
    p.m_frictionCFM = 0;
    // Has to follow the write of the new normal above, or the friction directions would belong to
    // the old one.
    btPlaneSpace1(p.m_normalWorldOnB, p.m_lateralFrictionDir1, p.m_lateralFrictionDir2);
}

}  // namespace engine::physics_detail
