// The solver's own contact setup builds Bullet's rows to the bit: the same solver bodies, the
// same normal and friction rows in the same order, the same warm-started body velocities and
// the same friction directions on the points, for resting and sliding points, fixed, kinematic
// and moving bodies, with and without warm starting and split impulses; manifolds it does not
// handle (rolling friction, per-point softness, anisotropic friction) and other friction modes are
// left to Bullet in place.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/SolverRows.h"

using namespace engine::physics_detail;

namespace {

// Puts the same random island through Bullet's contact setup and through FastRowSolver's and
// compares the results bit for bit. A Field holds the bodies and manifolds, Probe runs one setup
// or the other on them, and Rows keeps copies of the solver's pools, since the next run empties
// those. Both runs share one Field and write to its companion ids and contact points, so Run first
// puts these back to a known start. The push test goes one stage further and compares the
// split-impulse passes on rows that Bullet built both times.
struct Rows {
    std::vector<btSolverConstraint> contacts, frictions, rolling;
    std::vector<btSolverBody> bodies;
    std::vector<btVector3> directions;  // every point's friction directions after the setup
};

// Runs the contact setup, ours or Bullet's, from the same start.
struct Probe : public FastRowSolver {
    Rows Run(bool ours, std::vector<btCollisionObject*>& island,
             std::vector<btPersistentManifold*>& manifolds, const btContactSolverInfo& info) {
        // Bullet makes one solver body for all fixed objects and keeps its index here; -1 makes
        // this run create its own.
        m_fixedBodyId = -1;
        m_tmpSolverContactConstraintPool.resizeNoInitialize(0);
        m_tmpSolverContactFrictionConstraintPool.resizeNoInitialize(0);
        m_tmpSolverContactRollingFrictionConstraintPool.resizeNoInitialize(0);
        // Goes through the manifolds and not the island, as the table and the kinematic body are
        // not in the island. A companion id is an index into the solver's body pool, so one kept
        // from the run before would stand for an entry of a pool since rebuilt.
        for (btPersistentManifold* m : manifolds) {
            // As Bullet's write-back leaves them after a solve.
            const_cast<btCollisionObject*>(m->getBody0())->setCompanionId(-1);
            const_cast<btCollisionObject*>(m->getBody1())->setCompanionId(-1);
            for (int j = 0; j < m->getNumContacts(); ++j) {
                // No setup yields (9, 9, 9), a friction direction being of unit length. Were the
                // values of the first run left standing, a second run that forgot to write them
                // would still compare equal.
                m->getContactPoint(j).m_lateralFrictionDir1.setValue(9, 9, 9);
                m->getContactPoint(j).m_lateralFrictionDir2.setValue(9, 9, 9);
            }
        }
        if (ours) {
            FastRowSolver::convertBodies(island.data(), static_cast<int>(island.size()), info);
        } else {
            // The qualified name bypasses virtual dispatch, so Bullet's own version runs even
            // though the object is a FastRowSolver.
            btSequentialImpulseConstraintSolver::convertBodies(
                island.data(), static_cast<int>(island.size()), info);
        }
        if (ours) {
            FastRowSolver::convertContacts(manifolds.data(), static_cast<int>(manifolds.size()),
                                           info);
        } else {
            btSequentialImpulseConstraintSolver::convertContacts(
                manifolds.data(), static_cast<int>(manifolds.size()), info);
        }
        Rows r;
        for (int i = 0; i < m_tmpSolverContactConstraintPool.size(); ++i) {
            r.contacts.push_back(m_tmpSolverContactConstraintPool[i]);
        }
        for (int i = 0; i < m_tmpSolverContactFrictionConstraintPool.size(); ++i) {
            r.frictions.push_back(m_tmpSolverContactFrictionConstraintPool[i]);
        }
        for (int i = 0; i < m_tmpSolverContactRollingFrictionConstraintPool.size(); ++i) {
            r.rolling.push_back(m_tmpSolverContactRollingFrictionConstraintPool[i]);
        }
        for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
            r.bodies.push_back(m_tmpSolverBodyPool[i]);
        }
        for (btPersistentManifold* m : manifolds) {
            for (int j = 0; j < m->getNumContacts(); ++j) {
                // Two entries a point, in manifold order, so entry i belongs to point i / 2.
                r.directions.push_back(m->getContactPoint(j).m_lateralFrictionDir1);
                r.directions.push_back(m->getContactPoint(j).m_lateralFrictionDir2);
            }
        }
        return r;
    }

    // The contact rows of the last Run, pushed apart by the split-impulse passes: the rows'
    // push impulses and the bodies' push and turn velocities.
    std::vector<btVector3> Push(bool ours, const btContactSolverInfo& info) {
        // Needs a Run just before it, whose rows and bodies it changes in place.
        const int rows = m_tmpSolverContactConstraintPool.size();
        // The passes visit the rows through this index table. Run does not fill it, so it is set
        // to plain order here, the same for both solvers.
        m_orderTmpConstraintPool.resizeNoInitialize(rows);
        for (int i = 0; i < rows; ++i) {
            m_orderTmpConstraintPool[i] = i;
        }
        if (ours) {
            FastRowSolver::solveGroupCacheFriendlySplitImpulseIterations(nullptr, 0, nullptr, 0,
                                                                         nullptr, 0, info, nullptr);
        } else {
            btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySplitImpulseIterations(
                nullptr, 0, nullptr, 0, nullptr, 0, info, nullptr);
        }
        std::vector<btVector3> out;
        for (int i = 0; i < rows; ++i) {
            out.emplace_back(m_tmpSolverContactConstraintPool[i].m_appliedPushImpulse, 0, 0);
        }
        for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
            out.push_back(m_tmpSolverBodyPool[i].m_pushVelocity);
            out.push_back(m_tmpSolverBodyPool[i].m_turnVelocity);
        }
        return out;
    }
};

// Comparing bits is stricter than == on floats: 0.0 and -0.0 differ, and a NaN equals the same
// NaN.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

void ExpectSame(const btVector3& a, const btVector3& b, const char* what, size_t row) {
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Bits(a[k]), Bits(b[k])) << what << " of row " << row << ", coordinate " << k
                                          << ": " << a[k] << " against " << b[k];
    }
}

void ExpectSame(float a, float b, const char* what, size_t row) {
    EXPECT_EQ(Bits(a), Bits(b)) << what << " of row " << row << ": " << a << " against " << b;
}

void ExpectSameRows(const std::vector<btSolverConstraint>& bullet,
                    const std::vector<btSolverConstraint>& ours) {
    // On a size mismatch this leaves only this function, and the caller goes on to its other
    // checks.
    ASSERT_EQ(bullet.size(), ours.size());
    for (size_t i = 0; i < bullet.size(); ++i) {
        const btSolverConstraint& a = bullet[i];
        const btSolverConstraint& b = ours[i];
        ExpectSame(a.m_relpos1CrossNormal, b.m_relpos1CrossNormal, "relpos1CrossNormal", i);
        ExpectSame(a.m_contactNormal1, b.m_contactNormal1, "contactNormal1", i);
        ExpectSame(a.m_relpos2CrossNormal, b.m_relpos2CrossNormal, "relpos2CrossNormal", i);
        ExpectSame(a.m_contactNormal2, b.m_contactNormal2, "contactNormal2", i);
        ExpectSame(a.m_angularComponentA, b.m_angularComponentA, "angularComponentA", i);
        ExpectSame(a.m_angularComponentB, b.m_angularComponentB, "angularComponentB", i);
        ExpectSame(a.m_appliedPushImpulse, b.m_appliedPushImpulse, "appliedPushImpulse", i);
        ExpectSame(a.m_appliedImpulse, b.m_appliedImpulse, "appliedImpulse", i);
        ExpectSame(a.m_friction, b.m_friction, "friction", i);
        ExpectSame(a.m_jacDiagABInv, b.m_jacDiagABInv, "jacDiagABInv", i);
        ExpectSame(a.m_rhs, b.m_rhs, "rhs", i);
        ExpectSame(a.m_cfm, b.m_cfm, "cfm", i);
        ExpectSame(a.m_lowerLimit, b.m_lowerLimit, "lowerLimit", i);
        ExpectSame(a.m_upperLimit, b.m_upperLimit, "upperLimit", i);
        ExpectSame(a.m_rhsPenetration, b.m_rhsPenetration, "rhsPenetration", i);
        EXPECT_EQ(a.m_originalContactPoint, b.m_originalContactPoint) << "row " << i;
        // A contact row holds the index of its first friction row and a friction row that of its
        // contact row, so a row out of place shows here too.
        EXPECT_EQ(a.m_frictionIndex, b.m_frictionIndex) << "row " << i;
        EXPECT_EQ(a.m_solverBodyIdA, b.m_solverBodyIdA) << "row " << i;
        EXPECT_EQ(a.m_solverBodyIdB, b.m_solverBodyIdB) << "row " << i;
    }
}

// A field of bodies touching in every way the game's do, and a few the game's do not.
struct Field {
    // bodies and manifolds own, island and order only point. The manifolds also hold the address
    // of table, so a Field has to stay where it was built. Body 0 is the kinematic one and not in
    // island, so island[i] is bodies[i + 1].
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    btCollisionObject table;
    std::vector<btCollisionObject*> island;  // the moving bodies, as Bullet hands them over
    std::vector<std::unique_ptr<btPersistentManifold>> manifolds;
    std::vector<btPersistentManifold*> order;

    explicit Field(std::mt19937& rng) {
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        auto vec = [&](float s) { return btVector3(u(rng), u(rng), u(rng)) * s; };
        table.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        table.getWorldTransform().setOrigin(btVector3(0, -0.5f, 0));
        for (int i = 0; i < 10; ++i) {
            const bool kinematic = i == 0;  // the pusher
            // A moving body weighs from 0.5 to 1: u = -0.4 gives 0.5 + 0.5 * 0.4 = 0.7. Mass 0 is
            // Bullet's sign for a body that impulses do not move.
            const btScalar mass = kinematic ? 0.0f : 0.5f + 0.5f * std::abs(u(rng));
            const btVector3 inertia = kinematic ? btVector3(0, 0, 0) : vec(0.1f).absolute();
            auto b = std::make_unique<btRigidBody>(
                btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, nullptr, inertia));
            if (kinematic) {
                b->setCollisionFlags(b->getCollisionFlags() |
                                     btCollisionObject::CF_KINEMATIC_OBJECT);
            }
            // With w at 1 the length is at least 1, so normalizing never divides by zero.
            btQuaternion q(u(rng), u(rng), u(rng), 1.0f);
            b->setWorldTransform(btTransform(q.normalized(), vec(3.0f)));
            // setWorldTransform leaves the world-space inertia as it was, and the rows are
            // computed from it.
            b->updateInertiaTensor();
            // Half the bodies still (their points have no sliding velocity), the rest moving
            // above and below the bounce threshold.
            if (i % 2 == 1) {
                // Bodies 1, 5 and 9 get up to 4 along each axis, 3 and 7 up to 0.5; the bounce
                // threshold in the first test is 2.
                b->setLinearVelocity(vec(i % 4 == 1 ? 4.0f : 0.5f));
                b->setAngularVelocity(vec(2.0f));
            }
            if (!kinematic && i % 3 == 0) {
                b->applyCentralForce(vec(10.0f));
                b->applyTorque(vec(1.0f));
            }
            if (i == 7) {
                b->setAngularFactor(btVector3(1, 0, 1));
                b->setLinearFactor(btVector3(0, 1, 1));
            }
            if (!kinematic) {
                island.push_back(b.get());
            }
            bodies.push_back(std::move(b));
        }
        auto pair = [&](btCollisionObject* a, btCollisionObject* b, int points) {
            // The last two numbers are the breaking and the processing threshold; a point farther
            // apart than 0.02 gets no row.
            auto m = std::make_unique<btPersistentManifold>(a, b, 0, 0.1f, 0.02f);
            for (int j = 0; j < points; ++j) {
                const btVector3 normal = vec(1.0f).normalized();
                // Apart beyond the processing threshold, touching, and pressed in above and
                // below the split-impulse threshold.
                const btScalar distance = 0.05f * u(rng) - 0.02f;
                // distance runs from -0.07 to 0.03. With u = 0.9 it is 0.025, beyond the
                // processing threshold, and the point is skipped; with u = -0.5 it is -0.045, a
                // penetration.
                btManifoldPoint cp(btVector3(0, 0, 0), btVector3(0, 0, 0), normal, distance);
                // No refresh of the manifold follows, so the world positions the setup reads are
                // written directly, B first and A placed from it to agree with normal and
                // distance.
                cp.m_positionWorldOnB = b->getWorldTransform().getOrigin() + vec(0.5f);
                cp.m_positionWorldOnA = cp.m_positionWorldOnB + normal * distance;
                cp.m_combinedFriction = 0.5f + 0.2f * u(rng);
                cp.m_combinedRestitution = j % 2 ? 0.0f : 0.4f;
                // Seeds the warm start. A contact only pushes, so the stored impulse is never
                // negative.
                cp.m_appliedImpulse = std::abs(u(rng));
                // Copies the point. A manifold holds four, so points must stay at 4 or below for
                // all of them to be kept.
                m->addManifoldPoint(cp);
            }
            order.push_back(m.get());
            manifolds.push_back(std::move(m));
        };
        // Body i gets 4 points with the table, 1 + i % 3 with body 0 and 1 + i % 4 with its
        // successor: body 5 gets 4, 3 and 2. The order of these calls sets the indices that the
        // second test uses.
        for (size_t i = 1; i < bodies.size(); ++i) {
            pair(bodies[i].get(), &table, 4);
            pair(bodies[0].get(), bodies[i].get(), 1 + static_cast<int>(i % 3));
            if (i + 1 < bodies.size()) {
                pair(bodies[i].get(), bodies[i + 1].get(), 1 + static_cast<int>(i % 4));
            }
        }
        pair(&table, bodies[3].get(), 3);  // the fixed body first
        pair(bodies[0].get(), &table, 2);  // nothing takes an impulse: no rows
    }
};

Rows RunBoth(Probe& probe, Field& field, const btContactSolverInfo& info) {
    const Rows bullet = probe.Run(false, field.island, field.order, info);
    const Rows ours = probe.Run(true, field.island, field.order, info);
    ExpectSameRows(bullet.contacts, ours.contacts);
    ExpectSameRows(bullet.frictions, ours.frictions);
    EXPECT_EQ(bullet.bodies.size(), ours.bodies.size());
    for (size_t i = 0; i < bullet.bodies.size() && i < ours.bodies.size(); ++i) {
        // Every field of the solver bodies (ours set them up too), after the warm start.
        const btSolverBody& a = bullet.bodies[i];
        const btSolverBody& b = ours.bodies[i];
        ExpectSame(a.m_deltaLinearVelocity, b.m_deltaLinearVelocity,
                   "body's linear velocity change", i);
        ExpectSame(a.m_deltaAngularVelocity, b.m_deltaAngularVelocity,
                   "body's angular velocity change", i);
        for (int k = 0; k < 3; ++k) {
            ExpectSame(a.m_worldTransform.getBasis()[k], b.m_worldTransform.getBasis()[k],
                       "body's rotation", i);
        }
        ExpectSame(a.m_worldTransform.getOrigin(), b.m_worldTransform.getOrigin(),
                   "body's position", i);
        ExpectSame(a.m_angularFactor, b.m_angularFactor, "body's angular factor", i);
        ExpectSame(a.m_linearFactor, b.m_linearFactor, "body's linear factor", i);
        ExpectSame(a.m_invMass, b.m_invMass, "body's inverse mass", i);
        ExpectSame(a.m_pushVelocity, b.m_pushVelocity, "body's push velocity", i);
        ExpectSame(a.m_turnVelocity, b.m_turnVelocity, "body's turn velocity", i);
        ExpectSame(a.m_linearVelocity, b.m_linearVelocity, "body's linear velocity", i);
        ExpectSame(a.m_angularVelocity, b.m_angularVelocity, "body's angular velocity", i);
        ExpectSame(a.m_externalForceImpulse, b.m_externalForceImpulse, "body's force impulse", i);
        ExpectSame(a.m_externalTorqueImpulse, b.m_externalTorqueImpulse, "body's torque impulse",
                   i);
        EXPECT_EQ(a.m_originalBody, b.m_originalBody) << "body " << i;
    }
    EXPECT_EQ(bullet.directions.size(), ours.directions.size());
    for (size_t i = 0; i < bullet.directions.size() && i < ours.directions.size(); ++i) {
        ExpectSame(bullet.directions[i], ours.directions[i], "friction direction", i / 2);
    }
    return ours;
}

}  // namespace

TEST(ContactRows, BuildBulletsRowsToTheBit) {
    struct Case {
        const char* name;
        int solverMode;
        int splitImpulse;
        btScalar warmstartingFactor;
    };
    const Case cases[] = {
        {"the game's settings", SOLVER_USE_WARMSTARTING | SOLVER_SIMD, 1, 0.85f},
        {"no warm starting", SOLVER_SIMD, 1, 0.85f},
        {"no split impulse", SOLVER_USE_WARMSTARTING, 0, 1.0f},
        {"two friction directions (Bullet's)",
         SOLVER_USE_WARMSTARTING | SOLVER_USE_2_FRICTION_DIRECTIONS, 1, 0.85f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both encodings of our rows (the three-operand one only where the processor has it).
        for (const bool wide : {false, true}) {
            SCOPED_TRACE(wide ? "three-operand encoding" : "two-operand encoding");
            FastRowSolver::SetWideRows(wide);
            for (unsigned seed = 1; seed <= 4; ++seed) {
                // A new generator for each run, so every case and encoding meets the same four
                // fields.
                std::mt19937 rng(seed);
                Field field(rng);
                Probe probe;
                btContactSolverInfo info;
                info.m_timeStep = 0.01f;
                // Lies between the slow bodies' 0.5 and the fast ones' 4 per axis, so both sides
                // of the bounce test occur.
                info.m_restitutionVelocityThreshold = 2.0f;
                info.m_solverMode = c.solverMode;
                info.m_splitImpulse = c.splitImpulse;
                info.m_warmstartingFactor = c.warmstartingFactor;
                const Rows rows = RunBoth(probe, field, info);
                // The field has 77 points that could give a contact row, less those beyond the
                // processing threshold; 40 makes sure that equal results are not just empty ones.
                EXPECT_GT(rows.contacts.size(), 40u);
            }
        }
        FastRowSolver::SetWideRows(true);
    }
}

TEST(ContactRows, LeaveOtherManifoldsToBulletInPlace) {
    std::mt19937 rng(11);
    // Field adds its manifolds body by body, first with the table, then with body 0, then with the
    // successor, so order[1] is body 0 with body 1 and order[4] is body 0 with body 2.
    Field field(rng);
    // Rolling friction on one manifold's point, softness on another's, and a body with
    // anisotropic friction: those rows are Bullet's, between ours, in the manifolds' order.
    field.order[1]->getContactPoint(0).m_combinedRollingFriction = 0.1f;
    field.order[1]->getContactPoint(0).m_combinedSpinningFriction = 0.1f;
    field.order[4]->getContactPoint(0).m_contactPointFlags |= BT_CONTACT_FLAG_HAS_CONTACT_CFM;
    field.order[4]->getContactPoint(0).m_contactCFM = 0.3f;
    // A y of 0.5 makes the friction anisotropic, which takes in all four manifolds of body 5.
    field.bodies[5]->setAnisotropicFriction(btVector3(1, 0.5f, 1));
    Probe probe;
    btContactSolverInfo info;
    info.m_timeStep = 0.01f;
    const Rows bullet = probe.Run(false, field.island, field.order, info);
    const Rows ours = probe.Run(true, field.island, field.order, info);
    ExpectSameRows(bullet.contacts, ours.contacts);
    ExpectSameRows(bullet.frictions, ours.frictions);
    ExpectSameRows(bullet.rolling, ours.rolling);
    // One spinning row about the normal and two rolling rows about axes across it, all from the
    // one point.
    EXPECT_EQ(ours.rolling.size(), 3u);
}

TEST(ContactRows, PushPassesMatchBullets) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
        std::mt19937 rng(seed);
        Field field(rng);
        Probe probe;
        btContactSolverInfo info;
        info.m_timeStep = 0.01f;
        info.m_numIterations = 8;
        probe.Run(false, field.island, field.order, info);
        const std::vector<btVector3> bullet = probe.Push(false, info);
        // Push has changed the rows and bodies, so they are built again. Bullet builds them both
        // times, which leaves the passes as the only difference.
        probe.Run(false, field.island, field.order, info);
        const std::vector<btVector3> ours = probe.Push(true, info);
        ASSERT_EQ(bullet.size(), ours.size());
        int pushed = 0;
        for (size_t i = 0; i < bullet.size(); ++i) {
            ExpectSame(bullet[i], ours[i], "push impulse or velocity", i);
            // Counts entries of any kind with a nonzero x, so two results full of zeros would not
            // pass.
            pushed += bullet[i].x() != 0;
        }
        EXPECT_GT(pushed, 10);
    }
}
