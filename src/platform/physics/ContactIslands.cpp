#include "platform/physics/ContactIslands.h"

#include <new>

namespace engine::physics_detail {

void ContactIslandManager::updateActivationState(btCollisionWorld* world,
                                                 btDispatcher* dispatcher) {
    // As Bullet's own: dynamic bodies get island tags, then unions...
    int index = 0;
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* obj = objects[i];
        if (!obj->isStaticOrKinematicObject()) {
            obj->setIslandTag(index++);
        }
        obj->setCompanionId(-1);
        obj->setHitFraction(btScalar(1.0));
    }
    initUnionFind(index);
    // ...but over pairs that touch, not over pairs whose bounds overlap.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->mergesSimulationIslands() && b->mergesSimulationIslands()) {
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
    }
}

PusherDynamicsWorld::PusherDynamicsWorld(btDispatcher* dispatcher,
                                         btBroadphaseInterface* broadphase,
                                         btConstraintSolver* solver,
                                         btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The base made its own manager (and frees whatever m_islandManager holds at the end).
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    void* mem = btAlignedAlloc(sizeof(ContactIslandManager), 16);
    m_islandManager = new (mem) ContactIslandManager();
    m_ownsIslandManager = true;
}

}  // namespace engine::physics_detail
