// Where a coin's rim meets another coin across an edge, the direct closest points give what
// Bullet's GJK gives for the same two coins.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "platform/physics/CoinContacts.h"
#include "platform/physics/CylinderCollider.h"

using namespace engine::physics_detail;

namespace {

struct Point {
    btVector3 normal{0, 0, 0}, onB{0, 0, 0};
    btScalar depth = 0;
    int count = 0;
};

struct Recorder : btDiscreteCollisionDetectorInterface::Result {
    Point point;
    void setShapeIdentifiersA(int, int) override {}
    void setShapeIdentifiersB(int, int) override {}
    void addContactPoint(const btVector3& normal, const btVector3& onB, btScalar depth) override {
        point = {normal, onB, depth, point.count + 1};
    }
};

// Whether p lies on the surface of the core of a coin at pose t.
bool OnCore(const btCylinderShape& coin, const btTransform& t, const btVector3& p) {
    const btVector3 local = t.invXform(p);
    const btVector3 core = coin.getHalfExtentsWithoutMargin();
    const float axial = std::abs(local.y()) - core.y();
    const float radial = btVector3(local.x(), 0, local.z()).length() - core.x();
    const float tolerance = 1e-4f;
    return axial < tolerance && radial < tolerance && (axial > -tolerance || radial > -tolerance);
}

btTransform RandomPose(std::mt19937& rng, btScalar spread) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btQuaternion q(u(rng), u(rng), u(rng), u(rng));
    if (q.length2() < 1e-4f) {
        q = btQuaternion::getIdentity();
    }
    q.normalize();
    return btTransform(q, btVector3(u(rng), u(rng), u(rng)) * spread);
}

}  // namespace

TEST(RimContact, MatchesGjkWhereItAnswers) {
    btCylinderShape coin(btVector3(0.45f, 0.1f, 0.45f));
    coin.setMargin(engine::CylinderCollider::kDefaultMargin);
    const btScalar margin = coin.getMargin();
    const btScalar reach = 0.02f;
    btGjkEpaPenetrationDepthSolver epa;
    std::mt19937 rng(7);
    int near = 0, answered = 0, touching = 0;
    for (int i = 0; i < 20000; ++i) {
        const btTransform ta = RandomPose(rng, 0.0f);
        const btTransform tb = RandomPose(rng, 0.6f);
        btVoronoiSimplexSolver simplex;
        btGjkPairDetector gjk(&coin, &coin, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput input;
        const btScalar coreReach = 2 * margin + reach;
        input.m_maximumDistanceSquared = coreReach * coreReach;
        input.m_transformA = ta;
        input.m_transformB = tb;
        Recorder fromGjk;
        gjk.getClosestPoints(input, fromGjk, nullptr);
        // Only poses where the cores are apart: deeper ones are GJK's and EPA's alone.
        if (fromGjk.point.count == 0 || fromGjk.point.depth < -2 * margin + 0.01f) {
            continue;
        }
        ++near;
        Recorder direct;
        btVector3 axis(0, 0, 0);
        if (!AddRimOnRim(DescribeSolid(coin, ta), margin, DescribeSolid(coin, tb), margin, reach,
                         direct, axis)) {
            continue;
        }
        ++answered;
        SCOPED_TRACE(i);
        ASSERT_LE(direct.point.count, 1);
        if (direct.point.count == 0) {
            EXPECT_GT(fromGjk.point.depth, reach - 1e-4f);
            continue;
        }
        ++touching;
        // GJK's distance is an upper bound (it stops short on curved shapes, by up to 7 mm
        // here): the direct one is never longer, and where the two agree so do the normals.
        EXPECT_LT(direct.point.depth, fromGjk.point.depth + 1e-4f);
        if (direct.point.depth > fromGjk.point.depth - 2e-4f) {
            EXPECT_GT(direct.point.normal.dot(fromGjk.point.normal), 0.998f);
        }
        // And the distance is a real one: both points lie on their cores' surfaces.
        const btVector3& n = direct.point.normal;
        const btVector3 onB = direct.point.onB - n * margin;
        const btVector3 onA = direct.point.onB + n * (direct.point.depth + margin);
        EXPECT_TRUE(OnCore(coin, tb, onB));
        EXPECT_TRUE(OnCore(coin, ta, onA));
        EXPECT_GT(axis.dot(direct.point.normal), 0.9999f);
    }
    // A good share of random near poses of two coins meet at a rim.
    EXPECT_GT(near, 500);
    EXPECT_GT(answered, near / 4);
    EXPECT_GT(touching, near / 5);
}

TEST(RimContact, LeavesOverlappingCoresToGjk) {
    btCylinderShape coin(btVector3(0.45f, 0.1f, 0.45f));
    coin.setMargin(engine::CylinderCollider::kDefaultMargin);
    const btScalar margin = coin.getMargin();
    // A tilted coin sunk into another's edge, further than the two margins.
    const btTransform sunk(btQuaternion(btVector3(1, 0, 0), 0.3f), btVector3(0.5f, 0.05f, 0.0f));
    Recorder direct;
    btVector3 axis(0, 0, 0);
    EXPECT_FALSE(AddRimOnRim(DescribeSolid(coin, sunk), margin,
                             DescribeSolid(coin, btTransform::getIdentity()), margin, 0.02f, direct,
                             axis));
    EXPECT_EQ(direct.point.count, 0);
}
