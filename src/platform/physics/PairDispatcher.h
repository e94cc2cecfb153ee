#pragma once
// Bullet's collision dispatcher with a pair loop that fetches what the coming pairs will read
// (their broadphase proxies, then their objects' poses and shapes) while it works on the
// current one. A pile's pairs point all over memory, and the near callback waited on those
// loads (the pusher bench, 1000 coins: the callback was 5 % of a tick, most of it stalls).
// The pairs are dispatched in Bullet's order, so the simulation is the same to the bit.
// Physics sources only.
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

namespace engine::physics_detail {

class PairDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
};

}  // namespace engine::physics_detail
