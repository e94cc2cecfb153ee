#pragma once
// The dynamics world the game steps: the island manager of PusherDynamicsWorld, and the
// per-body passes of Bullet's step without the work whose result nobody reads. Every body is
// moved and every contact made exactly as Bullet's own passes do. Physics sources only.
#include "platform/physics/ContactIslands.h"

namespace engine::physics_detail {

class FieldDynamicsWorld : public PusherDynamicsWorld {
public:
    using PusherDynamicsWorld::PusherDynamicsWorld;

protected:
    // Damping and the predicted pose (which widens the body's bounds) for awake bodies only:
    // a sleeper's prediction is made again before anything reads it.
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Bullet's continuous-collision contacts, for the bodies fast enough to need them.
    void createPredictiveContacts(btScalar timeStep) override;
};

}  // namespace engine::physics_detail
