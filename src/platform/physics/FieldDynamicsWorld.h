#pragma once
// The dynamics world the game steps: the island manager of PusherDynamicsWorld, and the
// per-body passes of Bullet's step without the work whose result nobody reads. Every body is
// moved and every contact made exactly as Bullet's own passes do. Physics sources only.
#include <LinearMath/btTransformUtil.h>

#include "platform/physics/ContactIslands.h"

namespace engine::physics_detail {

// Bullet's btRigidBody::predictIntegratedTransform, compiled here (the same header code, so the
// same result to the bit) where the calls and the rotation's conversions inline.
inline void PredictPose(const btRigidBody& body, btScalar h, btTransform& out) {
    btTransformUtil::integrateTransform(body.getWorldTransform(), body.getLinearVelocity(),
                                        body.getAngularVelocity(), h, out);
}

// A box or cylinder's bounds as its getAabb gives them (the same header code); false for other
// shapes. ShapeCache makes these two kinds as Bullet's own classes, none overriding getAabb.
inline bool BoxOrCylinderAabb(const btCollisionShape& shape, const btTransform& t, btVector3& lo,
                              btVector3& hi) {
    const int type = shape.getShapeType();
    if (type != BOX_SHAPE_PROXYTYPE && type != CYLINDER_SHAPE_PROXYTYPE) {
        return false;
    }
    const auto& convex = static_cast<const btConvexInternalShape&>(shape);
    const btVector3& half =
        type == BOX_SHAPE_PROXYTYPE
            ? static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin()
            : static_cast<const btCylinderShape&>(shape).getHalfExtentsWithoutMargin();
    btTransformAabb(half, convex.getMargin(), t, lo, hi);
    return true;
}

class FieldDynamicsWorld : public PusherDynamicsWorld {
public:
    using PusherDynamicsWorld::PusherDynamicsWorld;

    // Bullet's pass over the awake objects' bounds, with the boxes' and cylinders' computed
    // in line.
    void updateAabbs() override;

protected:
    // Damping and the predicted pose (which widens the body's bounds) for awake bodies only:
    // a sleeper's prediction is made again before anything reads it.
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Bullet's continuous-collision contacts, for the bodies fast enough to need them.
    void createPredictiveContacts(btScalar timeStep) override;
    // Bodies to their new poses; the fast ones (motion clamped by a sweep) through Bullet.
    void integrateTransforms(btScalar timeStep) override;
    // Bullet's island solve (ContactIslandManager::SolveIslands) when there are no joints.
    void solveConstraints(btContactSolverInfo& info) override;

private:
    // Bullet's damping, v * (1 - d)^h, with the power kept for the last (d, h) asked: every
    // coin has the same drag.
    btScalar Keep(btScalar damping, btScalar h, int slot);
    btScalar m_KeepDamping[2] = {-1, -1};
    btScalar m_KeepStep[2] = {-1, -1};
    btScalar m_Keep[2] = {1, 1};
};

}  // namespace engine::physics_detail
