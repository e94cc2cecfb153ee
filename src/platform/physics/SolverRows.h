#pragma once
// Bullet's sequential impulse solver spends most of its passes in one small function that
// solves one constraint row between two bodies. The Linux build of Bullet has no SIMD (its
// SSE paths are for Windows and macOS only), so the rows are solved one float at a time;
// these are the same rows with four lanes at once. Physics sources only.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

#include "platform/physics/ContactRows.h"
#include "platform/physics/RowBatches.h"

namespace engine::physics_detail {

// Contact normal rows take this many times the impulse that would meet their target before
// clamping (successive over-relaxation): a heap's rows fight each other, and each pass ends
// nearer the answer. Pusher bench, 1000 coins: 8 passes with it hold the heap as 12 did
// without (coins pressed into the pusher or flung in 7 of 42 seeds against 11 of 42), at 0.81
// of the time; 1.4 and 1.6 did no better; stacks of five still stand and sleep.
constexpr btScalar kContactOverRelaxation = btScalar(1.5);

// (SSE2 builds only.) Row solvers with the meaning of Bullet's own: RowGeneric clamps the impulse
// to the row's lower and upper limits, RowLowerLimit (contact normals) to the lower limit only,
// over-relaxed as above. Both return the change of impulse over the row's diagonal, as Bullet's
// do.
btScalar SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

// Bullet's sequential impulse solver with these rows where the machine has the lanes (Bullet
// puts its own back at the start of every solve, so they go in after that), and with the
// contacts against bodies that take no impulse (the table, the walls, the pusher) solved last
// in every pass, so that each pass ends with them holding. A pass that ended on the contacts
// between coins left the bottom of a heap pressed into the table or the pusher (the pusher
// bench, 1000 coins, 25 seeds: 23 coins sunk, pressed in or flung in 16 runs before, 4 in 3
// runs after, for the same time a tick; 100 and 300 coins: none either way). Where only contacts
// and their friction are solved, the passes take their rows four at a time (RowBatches.h).
class FastRowSolver : public btSequentialImpulseConstraintSolver {
public:
    btScalar solveGroup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                        const btContactSolverInfo& info, btIDebugDraw* debugDrawer,
                        btDispatcher* dispatcher) override;

    // Whether the contact rows may use the processor's three-operand encoding where it has one
    // (ContactRows.cpp; the rows are the same to the bit either way). For tests.
    static void SetWideRows(bool wide) { s_WideRows = wide; }

protected:
    // Bullet's solver bodies, set up by our own code (ContactRows.cpp) with the same values.
    void convertBodies(btCollisionObject** bodies, int numBodies,
                       const btContactSolverInfo& info) override;
    // Bullet's contact rows, built by our own code (ContactRows.cpp) for the cases the game
    // makes, by Bullet's for the rest.
    void convertContacts(btPersistentManifold** manifolds, int numManifolds,
                         const btContactSolverInfo& info) override;
    // Bullet's split-impulse passes over only the rows that have a penetration to push out
    // (SplitRows.cpp): the same result to the bit.
    void solveGroupCacheFriendlySplitImpulseIterations(
        btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
        int numManifolds, btTypedConstraint** constraints, int numConstraints,
        const btContactSolverInfo& info, btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
    btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                  btPersistentManifold** manifolds, int numManifolds,
                                  btTypedConstraint** constraints, int numConstraints,
                                  const btContactSolverInfo& info,
                                  btIDebugDraw* debugDrawer) override;
    btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                           const btContactSolverInfo& info) override;

private:
    bool ContactsOnly(int numConstraints, const btContactSolverInfo& info) const;
    void ConvertManifold(btPersistentManifold& manifold, const btContactSolverInfo& info,
                         const ContactRowSettings& settings);
    void AddRowBodies();

    btAlignedObjectArray<btPersistentManifold*> m_Manifolds;  // the group's, fixed ones last
    ContactRowBodies m_RowBodies;                             // per solver body, for one solve
    static bool s_WideRows;
    SplitRows m_SplitRows;  // the rows the push passes solve, for one solve
    RowBatches m_Batches;   // the passes' rows, four at a time (SSE2 builds)
};

}  // namespace engine::physics_detail
