#pragma once
// Narrow phase for coins, in place of Bullet's convex-convex algorithm for cylinder-cylinder
// and cylinder-box pairs (the coin pile: most of a tick went there).
//  - Most pairs Bullet hands over are coins whose bounds overlap while the coins are apart
//    (side by side in the carpet, one above another in a pile). Two coins' bounding spheres
//    settle most of those (at 300 coins 2.1 M of 2.7 M apart tests), a few separating axes
//    that fit a coin (its axis, the other's, the line between them across an axis, a box's
//    faces) the rest, without GJK.
//  - A touching pair whose relative pose has barely changed since its last full test (coins
//    in a pile, a coin riding the pusher, a coin on the table) keeps its contact points,
//    refreshed for the new poses, before any apart test: points that still hold the two
//    surfaces close show the pair is not apart.
//  - Otherwise the coin poses of CoinContacts.h (a coin on a face, parallel coins side by
//    side) get their points worked out directly, a coin meeting a coin or a box at its rim gets
//    its closest points from the rim (AddRimContact: at 300 coins four of five of the pairs GJK
//    had, with GJK's own answer or a closer one), and the rest go to GJK as Bullet's own,
//    started from the pair's last separating axis.
// Physics sources only.
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include "platform/physics/BulletMath.h"

namespace engine::physics_detail {

class CoinPairAlgorithm : public btActivatingCollisionAlgorithm {
public:
    // Relative motion below which contact points are kept (the pusher bench: 4 mm already
    // made five-coin stacks settle twice as far, 8 mm toppled some).
    static constexpr btScalar kKeepDistance = btScalar(0.002);
    static constexpr btScalar kKeepAngle = btScalar(0.01);  // radians

    CoinPairAlgorithm(btPersistentManifold* manifold,
                      const btCollisionAlgorithmConstructionInfo& ci,
                      const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                      btConvexPenetrationDepthSolver* penetration);
    ~CoinPairAlgorithm() override;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* out) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return btScalar(1);  // continuous tests go through the world's sweeps
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : public btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(btConvexPenetrationDepthSolver* penetration)
            : m_Penetration(penetration) {}
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
        btConvexPenetrationDepthSolver* m_Penetration;
    };

    // What the pair loop (PairDispatcher) carries from pair to pair within one pass, when
    // its dispatcher keeps Bullet's needsCollision: the bounding sphere radii of the last
    // coin shapes seen (shapes do not change while the pairs are dispatched).
    struct PassCache {
        const btCollisionShape* shape[2] = {nullptr, nullptr};
        btScalar radius[2] = {0, 0};
    };

    // The dispatcher's near callback: two coins apart by their bounding spheres are settled
    // before Bullet wraps them and calls the algorithm (most pairs of a pile, every substep).
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info) {
        Near(pair, dispatcher, info, nullptr);
    }
    // The same with the pass's cache (nullptr: none).
    static void Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                     const btDispatcherInfo& info, PassCache* pass);

private:
    void Apart();
    // processCollision; `direct` when the near callback made the wrappers and `out` (the
    // bodies at their own poses, no part ids), `spheresTested` when it found two coins'
    // bounding spheres not apart already.
    void Collide(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                 const btDispatcherInfo& info, btManifoldResult* out, bool direct,
                 bool spheresTested);

    btPersistentManifold* m_Manifold;
    bool m_OwnManifold = false;
    btConvexPenetrationDepthSolver* m_Penetration;
    btVector3 m_Axis{0, 1, 0};
    btTransform m_TestedRelative;  // b in a's frame at the last full test
    bool m_Tested = false;
};

}  // namespace engine::physics_detail
