#pragma once
// Bullet's sequential impulse solver spends most of its passes in one small function that
// solves one constraint row between two bodies. The Linux build of Bullet has no SIMD (its
// SSE paths are for Windows and macOS only), so the rows are solved one float at a time;
// these are the same rows with four lanes at once. Physics sources only.
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>

namespace engine::physics_detail {

// (SSE2 builds only.) Row solvers with the meaning of Bullet's own: RowGeneric clamps the impulse
// to the row's lower and upper limits, RowLowerLimit (contact normals) to the lower limit only.
// Both return the change of impulse over the row's diagonal, as Bullet's do.
btScalar SolveRowGeneric(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);
btScalar SolveRowLowerLimit(btSolverBody& a, btSolverBody& b, const btSolverConstraint& c);

// Bullet's sequential impulse solver with these rows where the machine has the lanes (Bullet
// puts its own back at the start of every solve, so they go in after that).
class FastRowSolver : public btSequentialImpulseConstraintSolver {
protected:
    btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                          btPersistentManifold** manifolds, int numManifolds,
                                          btTypedConstraint** constraints, int numConstraints,
                                          const btContactSolverInfo& info,
                                          btIDebugDraw* debugDrawer) override;
};

}  // namespace engine::physics_detail
