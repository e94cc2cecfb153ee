#pragma once
// Bullet's sweep-and-prune broadphase over the game's world. Bullet's default (two bounding-
// volume trees) finds every pair of a body again whenever the body leaves its padded bounds,
// which in a pile moving everywhere is most bodies every few steps; sweep and prune only
// touches the pairs whose overlap begins or ends. Pusher bench, 1000 coins: 0.90 of the time
// a tick, 300 coins 0.98. Rays and box queries go through the tree Bullet keeps beside it
// (rebalancing that tree a little every step, as Bullet's own tree broadphase does, cost a
// fifth of a 1000-coin tick). Physics sources only.
#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

namespace engine::physics_detail {

class FieldBroadphase : public btAxisSweep3 {
public:
    // Bounds are quantised to 16 bits (4 mm across this box); anything outside is clamped to
    // its faces, which costs pairs, not contacts. The scene parks its stock up to 104 units out.
    static constexpr btScalar kHalfWidth = 128;
    static constexpr btScalar kBottom = -64, kTop = 64;
    // Objects the world can hold (Bullet's handles are 16 bits).
    static constexpr int kCapacity = 16384;

    FieldBroadphase()
        : btAxisSweep3(btVector3(-kHalfWidth, kBottom, -kHalfWidth),
                       btVector3(kHalfWidth, kTop, kHalfWidth), kCapacity) {}
};

}  // namespace engine::physics_detail
