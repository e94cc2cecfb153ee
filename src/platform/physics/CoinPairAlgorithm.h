#pragma once
// Narrow phase for coins. Most pairs Bullet hands over are coins whose bounds overlap while
// the coins themselves are apart (side by side in the carpet, one above another in a pile);
// Bullet runs a full GJK on each, every substep, and that was most of a tick. This algorithm
// first tries a few separating axes that fit a coin (its axis, the other's, the line between
// them across the axis; a box's faces) and only when none separates them falls back to
// Bullet's convex-convex test. A touching pair whose relative pose has barely changed since
// its last full test (coins in a pile, a coin riding the pusher, a coin resting on the table)
// keeps its contact points, refreshed for the new poses, instead of testing again.
// Registered for cylinder-cylinder and cylinder-box pairs. Physics sources only.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include "platform/physics/BulletMath.h"

namespace engine::physics_detail {

class CoinPairAlgorithm : public btConvexConvexAlgorithm {
public:
    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;

    // Relative motion below which contact points are kept (and the manifold needs at least
    // this many points: a coin lying on another or on the table has four).
    static constexpr btScalar kKeepDistance = btScalar(0.002);
    static constexpr btScalar kKeepAngle = btScalar(0.01);  // radians
    static constexpr int kKeepMinPoints = 1;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* out) override;

    struct CreateFunc : public btConvexConvexAlgorithm::CreateFunc {
        using btConvexConvexAlgorithm::CreateFunc::CreateFunc;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };

    // True when a separating axis shows the two shapes (cylinders or boxes) further apart
    // than `gap`. False says nothing.
    static bool Separated(const btCollisionShape& sa, const btTransform& ta,
                          const btCollisionShape& sb, const btTransform& tb, btScalar gap);

private:
    btTransform m_TestedRelative;  // b in a's frame at the last full test
    bool m_Tested = false;
};

}  // namespace engine::physics_detail
