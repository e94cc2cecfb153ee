#pragma once
// Simulation islands built from touching pairs only. Bullet joins every two bodies whose
// bounds overlap into one island, and an island sleeps only when all of it is calm: on a
// pusher field the coins' bounds overlap from one side to the other and the coins the pusher
// moves keep the whole carpet awake. Joined by real contacts, a pile the pusher does not reach
// falls asleep, and wakes as soon as something touches it (pusher bench, 100 coins: 38 asleep
// on average against 22). Physics sources only.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <vector>

#include "platform/physics/BulletMath.h"
#include "platform/physics/IslandSort.h"

namespace engine::physics_detail {

class ContactIslandManager : public btSimulationIslandManager {
public:
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override;

    // Bullet's buildAndProcessIslands with the dynamics world's island callback (islands
    // gathered into groups of more than the solver's batch size), for a world without joints:
    // the same islands, sleep and wake changes, manifold order and solver calls. Bullet sorts
    // the manifolds by island with a comparison that reads both bodies of both manifolds; here
    // the same quicksort runs on the island ids taken once.
    void SolveIslands(btCollisionWorld& world, btDispatcher& dispatcher, btConstraintSolver& solver,
                      const btContactSolverInfo& info, btIDebugDraw* debugDrawer);
    // btUnionFind::sortIslands: every element's island, and the elements sorted by it.
    void SortIslands(btUnionFind& uf);

private:
    struct Keyed {
        int island;
        btPersistentManifold* manifold;
    };
    struct KeyedIsland {
        int operator()(const Keyed& k) const { return k.island; }
    };
    struct ElementIsland {
        int operator()(const btElement& e) const { return e.m_id; }
    };

    void BuildIslands(btCollisionWorld& world, btDispatcher& dispatcher);
    // The callback's processIsland and processConstraints.
    void AddIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                   int numManifolds);
    void SolveGathered();

    IslandSorter<Keyed, KeyedIsland> m_Sorter;
    IslandSorter<btElement, ElementIsland> m_ElementSorter;
    std::vector<Keyed> m_Keyed;                   // manifolds to solve, with their island
    std::vector<btPersistentManifold*> m_Sorted;  // the same, sorted by island
    std::vector<btCollisionObject*> m_IslandBodies;
    std::vector<btCollisionObject*> m_Bodies;  // gathered for the next solver call
    std::vector<btPersistentManifold*> m_Manifolds;
    btConstraintSolver* m_Solver = nullptr;
    const btContactSolverInfo* m_Info = nullptr;
    btIDebugDraw* m_DebugDrawer = nullptr;
    btDispatcher* m_Dispatcher = nullptr;
};

// The dynamics world with the island manager above.
class PusherDynamicsWorld : public btDiscreteDynamicsWorld {
public:
    PusherDynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                        btConstraintSolver* solver, btCollisionConfiguration* config);
};

}  // namespace engine::physics_detail
