#include "platform/physics/FieldDynamicsWorld.h"

namespace engine::physics_detail {

void FieldDynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) {
            continue;
        }
        // A sleeper stands still (Bullet stops it as it falls asleep), so damping changes
        // nothing; its predicted pose is only read for bounds Bullet updates for awake bodies,
        // and it is predicted again in the first step it is awake in.
        if (!body->isActive() && body->getLinearVelocity().isZero() &&
            body->getAngularVelocity().isZero()) {
            continue;
        }
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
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

}  // namespace engine::physics_detail
