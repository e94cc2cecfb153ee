#include "platform/physics/FieldDynamicsWorld.h"

namespace engine::physics_detail {

void FieldDynamicsWorld::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btCollisionWorld::updateAabbs();
        return;
    }
    const btVector3 pad(gContactBreakingThreshold, gContactBreakingThreshold,
                        gContactBreakingThreshold);
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* obj = m_collisionObjects[i];
        if (!obj->isActive()) {
            continue;
        }
        // As btCollisionWorld::updateSingleAabb: the bounds now, padded, and for a moving body
        // those of its predicted pose too.
        const btCollisionShape& shape = *obj->getCollisionShape();
        btVector3 lo, hi;
        if (!BoxOrCylinderAabb(shape, obj->getWorldTransform(), lo, hi)) {
            updateSingleAabb(obj);
            continue;
        }
        lo -= pad;
        hi += pad;
        if (continuous && obj->getInternalType() == btCollisionObject::CO_RIGID_BODY &&
            !obj->isStaticOrKinematicObject()) {
            btVector3 lo2, hi2;
            BoxOrCylinderAabb(shape, obj->getInterpolationWorldTransform(), lo2, hi2);
            lo2 -= pad;
            hi2 += pad;
            lo.setMin(lo2);
            hi.setMax(hi2);
        }
        if (!obj->isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) {
            updateSingleAabb(obj);  // Bullet takes it out of the simulation and says so
            continue;
        }
        m_broadphasePairCache->setAabb(obj->getBroadphaseHandle(), lo, hi, m_dispatcher1);
    }
}

btScalar FieldDynamicsWorld::Keep(btScalar damping, btScalar h, int slot) {
    if (damping != m_KeepDamping[slot] || h != m_KeepStep[slot]) {
        m_KeepDamping[slot] = damping;
        m_KeepStep[slot] = h;
        m_Keep[slot] = btPow(btScalar(1) - damping, h);
    }
    return m_Keep[slot];
}

void FieldDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) {
            continue;
        }
        // A sleeper stands still (Bullet stops it as it falls asleep), so damping changes
        // nothing; its predicted pose is only read for bounds Bullet updates for awake bodies
        // (unless told to update all), and it is predicted again in the first step it is
        // awake in.
        if (!m_forceUpdateAllAabbs && !body->isActive() && body->getLinearVelocity().isZero() &&
            body->getAngularVelocity().isZero()) {
            continue;
        }
        // btRigidBody::applyDamping, in place as Bullet does it (the bodies here have no
        // additional damping).
        const_cast<btVector3&>(body->getLinearVelocity()) *=
            Keep(body->getLinearDamping(), timeStep, 0);
        const_cast<btVector3&>(body->getAngularVelocity()) *=
            Keep(body->getAngularDamping(), timeStep, 1);
        PredictPose(*body, timeStep, body->getInterpolationWorldTransform());
    }
}

void FieldDynamicsWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    const bool continuous = getDispatchInfo().m_useContinuous;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(btScalar(1));
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (!continuous || threshold == btScalar(0) || !body->isActive() ||
            body->isStaticOrKinematicObject()) {
            continue;
        }
        // Bullet predicts the whole pose to test how far the centre moves; the centre alone
        // (the same sum) decides, and the few bodies past the threshold go through Bullet.
        const btVector3& origin = body->getWorldTransform().getOrigin();
        const btVector3 motion = (origin + body->getLinearVelocity() * timeStep) - origin;
        if (threshold < motion.length2()) {
            createPredictiveContactsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
        }
    }
}

void FieldDynamicsWorld::integrateTransforms(btScalar timeStep) {
    if (m_applySpeculativeContactRestitution) {
        btDiscreteDynamicsWorld::integrateTransforms(timeStep);
        return;
    }
    const bool continuous = getDispatchInfo().m_useContinuous;
    btTransform predicted;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        body->setHitFraction(btScalar(1));
        if (!body->isActive() || body->isStaticOrKinematicObject()) {
            continue;
        }
        PredictPose(*body, timeStep, predicted);
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (continuous && threshold != btScalar(0) &&
            threshold < (predicted.getOrigin() - body->getWorldTransform().getOrigin()).length2()) {
            integrateTransformsInternal(&m_nonStaticRigidBodies[i], 1, timeStep);
            continue;
        }
        // btRigidBody::proceedToTransform (setCenterOfMassTransform and updateInertiaTensor,
        // for a body that is not kinematic), in line with the same header math.
        body->getInterpolationWorldTransform() = predicted;
        const_cast<btVector3&>(body->getInterpolationLinearVelocity()) = body->getLinearVelocity();
        const_cast<btVector3&>(body->getInterpolationAngularVelocity()) =
            body->getAngularVelocity();
        body->getWorldTransform() = predicted;
        const btMatrix3x3& basis = predicted.getBasis();
        const_cast<btMatrix3x3&>(body->getInvInertiaTensorWorld()) =
            basis.scaled(body->getInvInertiaDiagLocal()) * basis.transpose();
    }
}

void FieldDynamicsWorld::solveConstraints(btContactSolverInfo& info) {
    auto* islands = static_cast<ContactIslandManager*>(m_islandManager);
    if (m_constraints.size() != 0 || !islands->getSplitIslands() ||
        getDispatchInfo().m_deterministicOverlappingPairs) {
        btDiscreteDynamicsWorld::solveConstraints(info);
        return;
    }
    m_sortedConstraints.resize(0);
    m_constraintSolver->prepareSolve(getNumCollisionObjects(), m_dispatcher1->getNumManifolds());
    islands->SolveIslands(*this, *m_dispatcher1, *m_constraintSolver, info, getDebugDrawer());
    m_constraintSolver->allSolved(info, getDebugDrawer());
}

}  // namespace engine::physics_detail
