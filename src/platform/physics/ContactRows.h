#pragma once
// What the solver's own contact setup (ContactRows.cpp) keeps of each solver body while it
// builds the rows of one solve, and which rows its push passes (SplitRows.cpp) visit. Physics
// sources only.
#include <LinearMath/btAlignedObjectArray.h>
#include <LinearMath/btVector3.h>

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

// The solve's settings as the contact rows use them, read once a solve.
struct ContactRowSettings {
    btScalar relaxation = 0;
    btScalar invTimeStep = 0;
    btScalar cfm = 0;  // the global softness over the step
    btScalar erp = 0;
    btScalar linearSlop = 0;
    btScalar restitutionThreshold = 0;
    btScalar warmstartingFactor = 0;
    btScalar splitThreshold = 0;
    bool warmStart = false;
    bool splitImpulse = false;
};

// A contact row the split-impulse passes solve (one with a penetration target), and whether
// rows without one follow it before the next such row: Bullet counts those with a zero
// residual, which clears a residual that is not a number.
struct SplitRow {
    int row = 0;
    bool zeroAfter = false;
};

using SplitRows = btAlignedObjectArray<SplitRow>;

}  // namespace engine::physics_detail
