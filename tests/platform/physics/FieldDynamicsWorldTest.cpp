// The game's dynamics world skips and inlines parts of Bullet's step; a pile stepped in it must
// stay the same to the bit as one stepped through Bullet's own passes: falling, colliding,
// sleeping, and with fast bodies that go through continuous collision.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/FieldBroadphase.h"
#include "platform/physics/FieldDynamicsWorld.h"

using namespace engine::physics_detail;

// Steps the same pile in two worlds side by side, a PusherDynamicsWorld on Bullet's sweep and
// prune and a FieldDynamicsWorld on FieldBroadphase, and compares both after each step for exact
// equality. Scene takes the world and broadphase as template parameters and draws everything
// random from the seed, so equal seeds give equal bodies at equal indices. The two helpers for
// bounds and prediction are also checked directly on random poses. Counts of sleeping bodies and
// clamped sweeps show that a run really went through the cases it is meant to cover.
extern int gNumClampedCcdMotions;  // Bullet's count of continuous-collision sweeps

namespace {

// Bullet's own sweep and prune over the same box.
struct BulletBroadphase : btAxisSweep3 {
    BulletBroadphase()
        : btAxisSweep3(btVector3(-FieldBroadphase::kHalfWidth, FieldBroadphase::kBottom,
                                 -FieldBroadphase::kHalfWidth),
                       btVector3(FieldBroadphase::kHalfWidth, FieldBroadphase::kTop,
                                 FieldBroadphase::kHalfWidth),
                       FieldBroadphase::kCapacity) {}
};

template <class World, class Broadphase>
struct Scene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    Broadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    // Half extents: the floor placed at y = -1 has its top at 0, and the walls at x = -4 and 4
    // have their inner faces at -3.5 and 3.5.
    btBoxShape floorShape{btVector3(20, 1, 20)};
    btBoxShape wallShape{btVector3(0.5f, 2, 20)};
    btCylinderShape coinShape{btVector3(0.45f, 0.1f, 0.45f)};
    btBoxShape crateShape{btVector3(0.3f, 0.3f, 0.3f)};
    btSphereShape ballShape{0.3f};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;

    // `piles` heaps along the walls, far enough apart to be islands of their own.
    explicit Scene(unsigned seed, int piles = 1) {
        world.setGravity(btVector3(0, -29.43f, 0));
        coinShape.setMargin(0.04f);
        AddStatic(floorShape, btVector3(0, -1, 0));
        AddStatic(wallShape, btVector3(-4, 2, 0));
        AddStatic(wallShape, btVector3(4, 2, 0));
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> u(-1.0f, 1.0f);
        for (int i = 0; i < 48 * piles; ++i) {
            // Integer arithmetic throughout the bracket: three piles give -1, 0, 1 and so z = -8,
            // 0, 8, a single pile gives 0. Bodies start at most 2.5 from that, which leaves 3
            // between the nearest centres of two piles.
            const float pileZ = 8.0f * static_cast<float>(i % piles - (piles - 1) / 2);
            // Each dozen has one crate, one ball and ten coins. With three piles the crates and
            // balls all land in the last one, as 5 and 11 both leave 2 when divided by 3.
            btCollisionShape* shape = i % 12 == 5    ? static_cast<btCollisionShape*>(&crateShape)
                                      : i % 12 == 11 ? static_cast<btCollisionShape*>(&ballShape)
                                                     : &coinShape;
            const btQuaternion tilt(btVector3(u(rng), 0.2f, u(rng)).normalized(), 0.4f * u(rng));
            // i / piles counts within a pile: with three piles, bodies 3, 4 and 5 all start at
            // 0.8, one in each.
            const btVector3 at(2.5f * u(rng), 0.5f + 0.3f * static_cast<float>(i / piles),
                               pileZ + 2.5f * u(rng));
            btRigidBody& b = AddBody(*shape, btTransform(tilt, at));
            b.setAngularVelocity(btVector3(u(rng), 3 * u(rng), u(rng)));
            b.setDamping(0.1f, 0.05f);
            b.setSleepingThresholds(1.41f, 4.45f);
            // Bullet sweeps a body only when it moves farther than this in a step; at steps of
            // 0.01 that means faster than 10.
            b.setCcdMotionThreshold(0.1f);
            b.setCcdSweptSphereRadius(0.08f);
        }
        // Fast enough that Bullet's continuous collision clamps them against the walls.
        for (float z : {-1.5f, 1.5f}) {
            btRigidBody& shot = AddBody(
                coinShape, btTransform(btQuaternion::getIdentity(), btVector3(-2.5f, 0.3f, z)));
            shot.setLinearVelocity(btVector3(60, 0, 0));
            shot.setCcdMotionThreshold(0.1f);
            shot.setCcdSweptSphereRadius(0.08f);
        }
    }

    void AddStatic(btCollisionShape& shape, const btVector3& at) {
        auto obj = std::make_unique<btCollisionObject>();
        obj->setCollisionShape(&shape);
        obj->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        obj->setFriction(0.5f);
        // The mask leaves out the static group, so the floor and walls form no pairs among
        // themselves.
        world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics.push_back(std::move(obj));
    }

    btRigidBody& AddBody(btCollisionShape& shape, const btTransform& pose) {
        btVector3 inertia;
        shape.calculateLocalInertia(1.0f, inertia);
        auto body = std::make_unique<btRigidBody>(
            btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &shape, inertia));
        body->setWorldTransform(pose);
        // The body was built at the origin, and setWorldTransform does not touch the interpolation
        // pose, which would otherwise stay there.
        body->setInterpolationWorldTransform(pose);
        body->setFriction(0.5f);
        // After the pose is set, as the world takes the body's bounds for the broadphase here.
        world.addRigidBody(body.get());
        bodies.push_back(std::move(body));
        return *bodies.back();
    }
};

// Plain ==, so a NaN in either vector counts as different and 0 equals -0.
bool Same(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

bool Same(const btRigidBody& a, const btRigidBody& b) {
    const btTransform& ta = a.getWorldTransform();
    const btTransform& tb = b.getWorldTransform();
    return Same(ta.getOrigin(), tb.getOrigin()) && Same(ta.getBasis()[0], tb.getBasis()[0]) &&
           Same(ta.getBasis()[1], tb.getBasis()[1]) && Same(ta.getBasis()[2], tb.getBasis()[2]) &&
           Same(a.getLinearVelocity(), b.getLinearVelocity()) &&
           Same(a.getAngularVelocity(), b.getAngularVelocity()) &&
           a.getActivationState() == b.getActivationState();
}

}  // namespace

TEST(FieldDynamicsWorld, StepsAPileAsBulletsOwnPassesDo) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Scene<PusherDynamicsWorld, BulletBroadphase> bullet(seed);
        Scene<FieldDynamicsWorld, FieldBroadphase> field(seed);
        int asleep = 0;
        // A global counter that earlier seeds have already raised, so only its growth from here on
        // counts.
        const int sweeps = gNumClampedCcdMotions;
        for (int step = 0; step < 600; ++step) {
            // Zero substeps makes Bullet take exactly one step of the given length, with no
            // leftover time or interpolation.
            bullet.world.stepSimulation(0.01f, 0, 0.01f);
            field.world.stepSimulation(0.01f, 0, 0.01f);
            // A contact that is missing or extra is caught here before it has shown in a pose; the
            // first difference ends the test, as every later step would build on it.
            ASSERT_EQ(bullet.dispatcher.getNumManifolds(), field.dispatcher.getNumManifolds())
                << "seed " << seed << " step " << step;
            for (size_t i = 0; i < bullet.bodies.size(); ++i) {
                ASSERT_TRUE(Same(*bullet.bodies[i], *field.bodies[i]))
                    << "seed " << seed << " step " << step << " body " << i;
            }
        }
        for (const auto& b : field.bodies) {
            asleep += b->getActivationState() == ISLAND_SLEEPING;
        }
        // The run went through sleep (the skipped predictions) and continuous collision.
        EXPECT_GT(asleep, 5) << "seed " << seed;
        EXPECT_GT(gNumClampedCcdMotions, sweeps) << "seed " << seed;
    }
}

TEST(FieldDynamicsWorld, BoundsAndPredictionMatchBullets) {
    btCylinderShape coin(btVector3(0.45f, 0.1f, 0.45f));
    coin.setMargin(0.04f);
    btCylinderShapeX rod(btVector3(0.7f, 0.2f, 0.2f));
    btBoxShape crate(btVector3(0.3f, 1.2f, 0.05f));
    btSphereShape ball(0.3f);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btRigidBody body(btRigidBody::btRigidBodyConstructionInfo(1.0f, nullptr, &coin));
    for (int i = 0; i < 3000; ++i) {
        const btTransform pose(
            btQuaternion(btVector3(u(rng), u(rng), u(rng)).normalized(), 3.2f * u(rng)),
            btVector3(50 * u(rng), 50 * u(rng), 50 * u(rng)));
        for (const btCollisionShape* shape :
             {static_cast<btCollisionShape*>(&coin), static_cast<btCollisionShape*>(&rod),
              static_cast<btCollisionShape*>(&crate)}) {
            btVector3 lo, hi, lo2, hi2;
            shape->getAabb(pose, lo, hi);
            // The helper reports with its result whether it handled the shape; the ball below must
            // be refused.
            ASSERT_TRUE(BoxOrCylinderAabb(*shape, pose, lo2, hi2));
            ASSERT_TRUE(Same(lo, lo2) && Same(hi, hi2)) << i;
        }
        btVector3 lo, hi;
        EXPECT_FALSE(BoxOrCylinderAabb(ball, pose, lo, hi));
        // Slow, fast (clamped) and still spins.
        const float spin = i % 3 == 0 ? 0.0f : i % 3 == 1 ? 2.0f : 400.0f;
        body.setWorldTransform(pose);
        body.setLinearVelocity(btVector3(20 * u(rng), 20 * u(rng), 20 * u(rng)));
        // At 400 a step of 0.01 can turn 4 radians about an axis, past the quarter of pi to which
        // Bullet limits a step; at 2 it is at most 0.02.
        body.setAngularVelocity(spin * btVector3(u(rng), u(rng), u(rng)));
        btTransform expected, actual;
        body.predictIntegratedTransform(0.01f, expected);
        PredictPose(body, 0.01f, actual);
        ASSERT_TRUE(Same(expected.getOrigin(), actual.getOrigin()) &&
                    Same(expected.getBasis()[0], actual.getBasis()[0]) &&
                    Same(expected.getBasis()[1], actual.getBasis()[1]) &&
                    Same(expected.getBasis()[2], actual.getBasis()[2]))
            << i;
    }
}

// Islands apart from each other, some asleep while others move, a kinematic box sweeping
// through one of them (Bullet wakes what an awake kinematic body touches), and both ways the
// dynamics world hands islands to the solver: gathered into groups past the batch size, or
// one call an island.
TEST(FieldDynamicsWorld, SolvesSeparateIslandsAsBulletDoes) {
    const btScalar calm = gDeactivationTime;
    gDeactivationTime = 0.4f;  // the game's: piles sleep while the others still settle
    btBoxShape sweeperShape(btVector3(0.4f, 0.4f, 1.5f));
    const std::pair<int, unsigned> runs[] = {{128, 4u}, {1, 5u}};  // batch size, seed
    for (const auto& [batch, seed] : runs) {
        Scene<PusherDynamicsWorld, BulletBroadphase> bullet(seed, 3);
        Scene<FieldDynamicsWorld, FieldBroadphase> field(seed, 3);
        // As the game's world: bounds of awake objects only (the pile above updates all).
        bullet.world.setForceUpdateAllAabbs(false);
        field.world.setForceUpdateAllAabbs(false);
        btRigidBody* sweepers[2];
        for (int w = 0; w < 2; ++w) {
            auto* world = w == 0 ? static_cast<btDiscreteDynamicsWorld*>(&bullet.world)
                                 : static_cast<btDiscreteDynamicsWorld*>(&field.world);
            // With 1 each island is solved on its own; with 128 islands are gathered until their
            // manifolds and constraints pass that number.
            world->getSolverInfo().m_minimumSolverBatchSize = batch;
            btRigidBody& s = w == 0 ? bullet.AddBody(sweeperShape, btTransform::getIdentity())
                                    : field.AddBody(sweeperShape, btTransform::getIdentity());
            // Bullet sorts a body into groups when it is added, so it is taken out, made kinematic
            // and added again.
            world->removeRigidBody(&s);
            s.setMassProps(0, btVector3(0, 0, 0));
            s.setCollisionFlags(s.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            // Set before the body goes back in: adding a body of mass 0 sends it to sleep, and
            // setActivationState does not override this state.
            s.setActivationState(DISABLE_DEACTIVATION);
            world->addRigidBody(&s);
            sweepers[w] = &s;
        }
        int sleptWhileOthersMoved = 0;
        for (int step = 0; step < 450; ++step) {
            // The sweeper comes in after the piles have settled, and crosses the first.
            const float x = step < 250 ? -3.0f : -3.0f + 0.015f * static_cast<float>(step - 250);
            for (btRigidBody* s : sweepers) {
                // Both worlds get the pose before either steps. At step 350 x is -3 + 0.015 * 100
                // = -1.5, and the last step, 449, reaches -0.015, the middle of the pile at z =
                // -8.
                s->setWorldTransform(
                    btTransform(btQuaternion::getIdentity(), btVector3(x, 0.45f, -8.0f)));
            }
            bullet.world.stepSimulation(0.01f, 0, 0.01f);
            field.world.stepSimulation(0.01f, 0, 0.01f);
            ASSERT_EQ(bullet.dispatcher.getNumManifolds(), field.dispatcher.getNumManifolds())
                << "batch " << batch << " seed " << seed << " step " << step;
            int asleep = 0;
            for (size_t i = 0; i < bullet.bodies.size(); ++i) {
                ASSERT_TRUE(Same(*bullet.bodies[i], *field.bodies[i]))
                    << "batch " << batch << " seed " << seed << " step " << step << " body " << i;
                asleep += field.bodies[i]->getActivationState() == ISLAND_SLEEPING;
            }
            // Adds 1 for a step with some bodies asleep and more than five not; the sweeper is
            // among bodies and never sleeps.
            sleptWhileOthersMoved +=
                asleep > 0 && asleep + 5 < static_cast<int>(field.bodies.size());
        }
        EXPECT_GT(sleptWhileOthersMoved, 50) << "batch " << batch << " seed " << seed;
    }
    gDeactivationTime = calm;
}
