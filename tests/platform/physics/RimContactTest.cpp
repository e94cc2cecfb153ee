// Where a coin's rim meets another coin or a box across an edge, the direct closest points give
// what Bullet's GJK gives for the same two shapes, or a closer answer GJK stopped short of.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include <BulletCollision/CollisionShapes/btBoxShape.h>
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

// Whether p lies on the surface of the core (the shape without its margin) at pose t.
bool OnCore(const btConvexInternalShape& shape, const btTransform& t, const btVector3& p) {
    const btVector3 local = t.invXform(p);
    const float tolerance = 1e-4f;
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const btVector3 core = static_cast<const btBoxShape&>(shape).getHalfExtentsWithoutMargin();
        float outside = -1e9f;
        for (int k = 0; k < 3; ++k) {
            outside = std::max(outside, std::abs(local[k]) - core[k]);
        }
        return std::abs(outside) < tolerance;
    }
    const btVector3 core = static_cast<const btCylinderShape&>(shape).getHalfExtentsWithoutMargin();
    const float axial = std::abs(local.y()) - core.y();
    const float radial = btVector3(local.x(), 0, local.z()).length() - core.x();
    return axial < tolerance && radial < tolerance && (axial > -tolerance || radial > -tolerance);
}

btTransform RandomPose(std::mt19937& rng, const btVector3& spread) {
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    btQuaternion q(u(rng), u(rng), u(rng), u(rng));
    if (q.length2() < 1e-4f) {
        q = btQuaternion::getIdentity();
    }
    q.normalize();
    return btTransform(q, btVector3(u(rng), u(rng), u(rng)) * spread);
}

struct Tally {
    int near = 0, answered = 0, touching = 0;
};

// Random poses of a coin around `other` (at the origin, turned at random when it is a coin).
Tally CompareWithGjk(const btCylinderShape& coin, const btConvexInternalShape& other,
                     const btVector3& spread, bool turnOther) {
    const btScalar reach = 0.02f;
    btGjkEpaPenetrationDepthSolver epa;
    std::mt19937 rng(7);
    Tally tally;
    for (int i = 0; i < 20000; ++i) {
        const btTransform ta = RandomPose(rng, spread);
        const btTransform tb =
            turnOther ? RandomPose(rng, btVector3(0, 0, 0)) : btTransform::getIdentity();
        btVoronoiSimplexSolver simplex;
        btGjkPairDetector gjk(&coin, &other, &simplex, &epa);
        btGjkPairDetector::ClosestPointInput input;
        const btScalar margins = coin.getMargin() + other.getMargin();
        input.m_maximumDistanceSquared = (margins + reach) * (margins + reach);
        input.m_transformA = ta;
        input.m_transformB = tb;
        Recorder fromGjk;
        gjk.getClosestPoints(input, fromGjk, nullptr);
        // Only poses where the cores are apart: deeper ones are GJK's and EPA's alone.
        if (fromGjk.point.count == 0 || fromGjk.point.depth < -margins + 0.01f) {
            continue;
        }
        ++tally.near;
        Recorder direct;
        btVector3 axis(0, 0, 0);
        if (!AddRimContact(DescribeSolid(coin, ta), coin.getMargin(), DescribeSolid(other, tb),
                           other.getMargin(), reach, direct, axis)) {
            continue;
        }
        ++tally.answered;
        SCOPED_TRACE(i);
        EXPECT_LE(direct.point.count, 1);
        if (direct.point.count == 0) {
            EXPECT_GT(fromGjk.point.depth, reach - 1e-4f);
            continue;
        }
        ++tally.touching;
        // GJK's distance is an upper bound (it stops short on curved shapes, by up to 7 mm
        // here): the direct one is never longer, and where the two agree so do the normals.
        EXPECT_LT(direct.point.depth, fromGjk.point.depth + 1e-4f);
        if (direct.point.depth > fromGjk.point.depth - 2e-4f) {
            EXPECT_GT(direct.point.normal.dot(fromGjk.point.normal), 0.995f);
        }
        // And the distance is a real one: both points lie on their cores' surfaces.
        const btVector3& n = direct.point.normal;
        const btVector3 onB = direct.point.onB - n * other.getMargin();
        const btVector3 onA = direct.point.onB + n * (direct.point.depth + coin.getMargin());
        EXPECT_TRUE(OnCore(other, tb, onB));
        EXPECT_TRUE(OnCore(coin, ta, onA));
        EXPECT_GT(axis.dot(n), 0.9999f);
    }
    return tally;
}

btCylinderShape MakeCoin() {
    btCylinderShape coin(btVector3(0.45f, 0.1f, 0.45f));
    coin.setMargin(engine::CylinderCollider::kDefaultMargin);
    return coin;
}

}  // namespace

TEST(RimContact, MatchesGjkWhereItAnswers) {
    const btCylinderShape coin = MakeCoin();
    btBoxShape box(btVector3(1.0f, 0.3f, 1.0f));
    struct Case {
        const char* name;
        const btConvexInternalShape& other;
        btVector3 spread;
        bool turnOther;
    } cases[] = {
        {"coin", coin, btVector3(0.6f, 0.6f, 0.6f), true},
        {"box", box, btVector3(1.5f, 0.8f, 1.5f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tally t = CompareWithGjk(coin, c.other, c.spread, c.turnOther);
        // A good share of random near poses meet at a rim.
        EXPECT_GT(t.near, 500);
        EXPECT_GT(t.answered, t.near / 4);
        EXPECT_GT(t.touching, t.near / 8);
    }
}

TEST(RimContact, LeavesOverlappingCoresToGjk) {
    const btCylinderShape coin = MakeCoin();
    const btScalar margin = coin.getMargin();
    // A tilted coin sunk into another's edge, further than the two margins.
    const btTransform sunk(btQuaternion(btVector3(1, 0, 0), 0.3f), btVector3(0.5f, 0.05f, 0.0f));
    Recorder direct;
    btVector3 axis(0, 0, 0);
    EXPECT_FALSE(AddRimContact(DescribeSolid(coin, sunk), margin,
                               DescribeSolid(coin, btTransform::getIdentity()), margin, 0.02f,
                               direct, axis));
    EXPECT_EQ(direct.point.count, 0);
}
