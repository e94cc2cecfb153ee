#pragma once
// What the solver's own contact setup (ContactRows.cpp) keeps of each solver body while it
// builds the rows of one solve. Physics sources only.
#include <BulletDynamics/ConstraintSolver/btContactSolverInfo.h>
#include <BulletDynamics/ConstraintSolver/btSolverBody.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

class btManifoldPoint;

namespace engine::physics_detail {

// One solver body as the contact rows read it: the columns of its world inverse inertia (a
// matrix times a vector is then three lane-wise products, summed in Bullet's order), and the
// sums Bullet forms for every point again.
struct ContactRowBody {
    btVector3 inertiaColumn[3];
    btVector3 angularFactor;
    btVector3 linearVelocity;
    btVector3 angularVelocity;
    btVector3 linearWithForce;    // velocity plus the step's external force impulse
    btVector3 angularWithTorque;  // angular velocity plus the external torque impulse
    btScalar invMass = 0;
    bool moves = false;  // has an original body (not the shared fixed body)
};

using ContactRowBodies = btAlignedObjectArray<ContactRowBody>;

// A contact point waiting for its rows, with its solver bodies and the lever arms' origins.
struct PendingPoint {
    btManifoldPoint* point;
    int idA;
    int idB;
    const btVector3* originA;
    const btVector3* originB;
};

// Where the rows go and what they read.
struct ContactBatchPools {
    btConstraintArray& contacts;
    btConstraintArray& frictions;
    btAlignedObjectArray<btSolverBody>& bodies;
    const ContactRowBodies& rows;
};

// (SSE2 builds.) The contact and friction rows of one to four points, one point a lane
// (ContactBatch.cpp), appended to the pools in the points' order, with the warm-started
// impulses applied to the bodies in that order.
void BuildBatchRows(const PendingPoint* points, int count, const ContactBatchPools& pools,
                    const btContactSolverInfo& info);

// A contact row the split-impulse passes solve (one with a penetration target), and whether
// rows without one follow it before the next such row: Bullet counts those with a zero
// residual, which clears a residual that is not a number.
struct SplitRow {
    int row = 0;
    bool zeroAfter = false;
};

using SplitRows = btAlignedObjectArray<SplitRow>;

}  // namespace engine::physics_detail
