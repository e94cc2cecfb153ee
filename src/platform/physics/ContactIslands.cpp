/*
 * Groups bodies that really touch into islands, puts calm islands to sleep and hands the awake
 * ones to the constraint solver in batches. In each step updateActivationState numbers the dynamic
 * bodies and unites those with contact points; Bullet's island manager then stores the tags, and
 * SolveIslands needs both done. It sorts bodies and manifolds by island id, walks the two lists
 * side by side and gathers islands until a batch is large enough to solve. The dynamics world at
 * the end installs this manager in place of Bullet's own.
 */
#include "platform/physics/ContactIslands.h"

#include <new>
#include <utility>

namespace engine::physics_detail {

void ContactIslandManager::updateActivationState(btCollisionWorld* world,
                                                 btDispatcher* dispatcher) {
    // As Bullet's own: dynamic bodies get island tags, then unions...
    int index = 0;
    btCollisionObjectArray& objects = world->getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* obj = objects[i];
        if (!obj->isStaticOrKinematicObject()) {
            // Tags count only bodies that are neither static nor kinematic, since they index the
            // union-find elements. For a floor followed by two coins the coins get 0 and 1, and
            // two elements are created below.
            obj->setIslandTag(index++);
        }
        obj->setCompanionId(-1);
        obj->setHitFraction(btScalar(1.0));
    }
    initUnionFind(index);
    // ...but over pairs that touch, not over pairs whose bounds overlap.
    for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
        const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        // A manifold can exist while only the bounds overlap; without a contact point it must not
        // join the two bodies.
        if (m->getNumContacts() == 0) {
            continue;
        }
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Bullet answers false for static, kinematic and non-responding objects. This keeps a
        // floor from joining everything on it, and keeps objects without an element of their own
        // out of unite.
        if (a->mergesSimulationIslands() && b->mergesSimulationIslands()) {
            getUnionFind().unite(a->getIslandTag(), b->getIslandTag());
        }
    }
}

namespace {

// Bullet's island of a manifold: its first body's, or the second's when the first is static.
int IslandOf(const btPersistentManifold& m) {
    const int tag = m.getBody0()->getIslandTag();
    // Static objects carry a negative tag. A floor with -1 against a coin in island 4 gives 4,
    // whichever of the two comes first.
    return tag >= 0 ? tag : m.getBody1()->getIslandTag();
}

}  // namespace

void ContactIslandManager::SortIslands(btUnionFind& uf) {
    const int n = uf.getNumElements();
    // Replaces each parent link by the root, so equal ids mean the same island. Sorting then moves
    // elements away from their body's index, so find and unite give no valid answers until the
    // next initUnionFind.
    for (int i = 0; i < n; ++i) {
        uf.getElement(i).m_id = uf.find(i);
    }
    if (n > 0) {
        m_ElementSorter.Sort(&uf.getElement(0), n);
    }
}

// As btSimulationIslandManager::buildIslands.
void ContactIslandManager::BuildIslands(btCollisionWorld& world, btDispatcher& dispatcher) {
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    m_Keyed.clear();
    btUnionFind& uf = getUnionFind();
    SortIslands(uf);
    const int numElem = uf.getNumElements();
    int endIsland = 1;
    for (int startIsland = 0; startIsland < numElem; startIsland = endIsland) {
        const int islandId = uf.getElement(startIsland).m_id;
        // Finds the end of a run of equal ids: ids 0, 0, 3 give the ranges [0, 2) and [2, 3).
        for (endIsland = startIsland + 1;
             endIsland < numElem && uf.getElement(endIsland).m_id == islandId; ++endIsland) {
        }
        bool allSleeping = true;
        for (int idx = startIsland; idx < endIsland; ++idx) {
            // After Bullet has stored the island tags, m_sz holds the body's index in the world's
            // object array, which survives the sorting.
            btCollisionObject* obj = objects[uf.getElement(idx).m_sz];
            if (obj->getIslandTag() == islandId &&
                (obj->getActivationState() == ACTIVE_TAG ||
                 obj->getActivationState() == DISABLE_DEACTIVATION)) {
                allSleeping = false;
                break;
            }
        }
        for (int idx = startIsland; idx < endIsland; ++idx) {
            btCollisionObject* obj = objects[uf.getElement(idx).m_sz];
            if (obj->getIslandTag() != islandId) {
                continue;
            }
            if (allSleeping) {
                obj->setActivationState(ISLAND_SLEEPING);
            } else if (obj->getActivationState() == ISLAND_SLEEPING) {
                // A sleeping body in an awake island is simulated again, but in this state it does
                // not itself keep the island awake at the next check.
                obj->setActivationState(WANTS_DEACTIVATION);
                obj->setDeactivationTime(0.f);
            }
        }
    }
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (a->getActivationState() == ISLAND_SLEEPING &&
            b->getActivationState() == ISLAND_SLEEPING) {
            continue;
        }
        // Kinematic objects merge no islands but wake what they touch.
        if (a->isKinematicObject() && a->getActivationState() != ISLAND_SLEEPING &&
            a->hasContactResponse()) {
            b->activate();
        }
        if (b->isKinematicObject() && b->getActivationState() != ISLAND_SLEEPING &&
            b->hasContactResponse()) {
            a->activate();
        }
        // Pairs that should not push each other are left out of the solver, though the wake-up
        // above has already been applied to them.
        if (dispatcher.needsResponse(a, b)) {
            m_Keyed.push_back({IslandOf(*m), m});
        }
    }
}

void ContactIslandManager::SolveIslands(btCollisionWorld& world, btDispatcher& dispatcher,
                                        btConstraintSolver& solver, const btContactSolverInfo& info,
                                        btIDebugDraw* debugDrawer) {
    // Kept for AddIsland and SolveGathered, and meant only for the duration of this call; each
    // call sets them anew.
    m_Solver = &solver;
    m_Info = &info;
    m_DebugDrawer = debugDrawer;
    m_Dispatcher = &dispatcher;
    m_Bodies.clear();
    m_Manifolds.clear();
    BuildIslands(world, dispatcher);

    // As btSimulationIslandManager::processIslands.
    btCollisionObjectArray& objects = world.getCollisionObjectArray();
    const btUnionFind& uf = getUnionFind();
    const int numElem = uf.getNumElements();
    const int numManifolds = static_cast<int>(m_Keyed.size());
    // The solver works through contacts in sequence, so the order of manifolds within an island
    // affects the result as well as the grouping.
    if (numManifolds > 1) {
        m_Sorter.Sort(m_Keyed.data(), numManifolds);
    }
    // solveGroup takes a plain array of manifold pointers, so the ids are stripped off. The array
    // is not resized during the walk, which keeps the pointers into it valid.
    m_Sorted.resize(m_Keyed.size());
    for (int i = 0; i < numManifolds; ++i) {
        m_Sorted[i] = m_Keyed[i].manifold;
    }
    int startManifold = 0;
    int endManifold = 1;
    int endIsland = 1;
    for (int startIsland = 0; startIsland < numElem; startIsland = endIsland) {
        const int islandId = uf.getElement(startIsland).m_id;
        bool islandSleeping = true;
        m_IslandBodies.clear();
        for (endIsland = startIsland;
             endIsland < numElem && uf.getElement(endIsland).m_id == islandId; ++endIsland) {
            btCollisionObject* obj = objects[uf.getElement(endIsland).m_sz];
            m_IslandBodies.push_back(obj);
            if (obj->isActive()) {
                islandSleeping = false;
            }
        }
        int islandManifolds = 0;
        btPersistentManifold** first = nullptr;
        // Both lists ascend by island id, so one pass is enough. With islands 0, 3, 5 and
        // manifolds keyed 0, 0, 5, island 3 finds none and the position stays at 2 for island 5.
        if (startManifold < numManifolds && m_Keyed[startManifold].island == islandId) {
            first = &m_Sorted[startManifold];
            for (endManifold = startManifold + 1;
                 endManifold < numManifolds && m_Keyed[endManifold].island == islandId;
                 ++endManifold) {
            }
            islandManifolds = endManifold - startManifold;
        }
        if (!islandSleeping) {
            AddIsland(m_IslandBodies.data(), static_cast<int>(m_IslandBodies.size()), first,
                      islandManifolds);
        }
        // Advances past a sleeping island's manifolds too; otherwise the following islands would
        // never match their own.
        if (islandManifolds) {
            startManifold = endManifold;
        }
    }
    // The world's solveConstraints solves what is left after the last island.
    SolveGathered();
}

// As the dynamics world's InplaceSolverIslandCallback::processIsland, without joints.
void ContactIslandManager::AddIsland(btCollisionObject** bodies, int numBodies,
                                     btPersistentManifold** manifolds, int numManifolds) {
    if (m_Info->m_minimumSolverBatchSize <= 1) {
        m_Solver->solveGroup(bodies, numBodies, manifolds, numManifolds, nullptr, 0, *m_Info,
                             m_DebugDrawer, m_Dispatcher);
        return;
    }
    // Bodies are added even when their island has no manifolds, so that the solver also handles
    // bodies in free flight.
    m_Bodies.insert(m_Bodies.end(), bodies, bodies + numBodies);
    if (numManifolds > 0) {
        m_Manifolds.insert(m_Manifolds.end(), manifolds, manifolds + numManifolds);
    }
    // With a batch size of 128, islands of 100 and 40 manifolds are solved together, because only
    // the total of 140 exceeds it.
    if (static_cast<int>(m_Manifolds.size()) > m_Info->m_minimumSolverBatchSize) {
        SolveGathered();
    }
}

// As InplaceSolverIslandCallback::processConstraints.
void ContactIslandManager::SolveGathered() {
    // Also runs with nothing gathered, and then passes null pointers with zero counts. Clearing
    // afterwards keeps the vectors' capacity for the next batch.
    m_Solver->solveGroup(
        m_Bodies.empty() ? nullptr : m_Bodies.data(), static_cast<int>(m_Bodies.size()),
        m_Manifolds.empty() ? nullptr : m_Manifolds.data(), static_cast<int>(m_Manifolds.size()),
        nullptr, 0, *m_Info, m_DebugDrawer, m_Dispatcher);
    m_Bodies.clear();
    m_Manifolds.clear();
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
