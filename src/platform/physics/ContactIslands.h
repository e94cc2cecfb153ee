#pragma once
// Simulation islands built from touching pairs only. Bullet joins every two bodies whose
// bounds overlap into one island, and an island sleeps only when all of it is calm: on a
// pusher field the coins' bounds overlap from one side to the other and the coins the pusher
// moves keep the whole carpet awake. Joined by real contacts, a pile the pusher does not reach
// falls asleep, and wakes as soon as something touches it (pusher bench, 100 coins: 38 asleep
// on average against 22). Physics sources only.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include "platform/physics/BulletMath.h"

namespace engine::physics_detail {

class ContactIslandManager : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;
};

// The dynamics world with the island manager above.
class PusherDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    PusherDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                        btConstraintSolver* solver, btCollisionConfiguration* config);
};

}  // namespace engine::physics_detail
