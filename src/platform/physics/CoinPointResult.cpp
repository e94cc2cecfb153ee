#include "platform/physics/CoinPointResult.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>

namespace engine::physics_detail {
namespace {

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
    if (depth > threshold) {
        return;
    }
    const btCollisionObject* body0 = m_Out.getBody0Internal();
    const btCollisionObject* body1 = m_Out.getBody1Internal();
    const bool isSwapped = m.getBody0() != body0;
    const btVector3 pointA = pointInWorld + normalOnBInWorld * depth;
    btVector3 localA, localB;
    if (isSwapped) {
        localA = body1->getWorldTransform().invXform(pointA);
        localB = body0->getWorldTransform().invXform(pointInWorld);
    } else {
        localA = body0->getWorldTransform().invXform(pointA);
        localB = body1->getWorldTransform().invXform(pointInWorld);
    }
    btManifoldPoint newPt(localA, localB, normalOnBInWorld, depth);
    newPt.m_positionWorldOnA = pointA;
    newPt.m_positionWorldOnB = pointInWorld;

    // btPersistentManifold::getCacheEntry.
    btScalar shortestDist = threshold * threshold;
    int insertIndex = -1;
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btVector3 diffA = m.getContactPoint(i).m_localPointA - newPt.m_localPointA;
        const btScalar distToManiPoint = diffA.dot(diffA);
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
    newPt.m_combinedFriction = m_Friction;
    newPt.m_combinedRestitution = m_Restitution;
    newPt.m_combinedRollingFriction = m_Rolling;
    newPt.m_combinedSpinningFriction = m_Spinning;

    btPlaneSpace1(newPt.m_normalWorldOnB, newPt.m_lateralFrictionDir1, newPt.m_lateralFrictionDir2);
    // The part ids and indices stay the point's -1, as the near callback's result has them.
    if (insertIndex >= 0) {
        m.replaceContactPoint(newPt, insertIndex);
    } else {
        m.addManifoldPoint(newPt);
    }
}

}  // namespace engine::physics_detail
