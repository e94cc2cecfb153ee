// The pair work's pose arithmetic and its way of putting contact points into a manifold give
// Bullet's own results to the bit: the same floats (fourth lanes too) and the same manifold.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include "platform/physics/CoinPointResult.h"
#include "platform/physics/PoseLanes.h"

using namespace engine::physics_detail;

namespace {

// Compares bytes, not values: 0.0 and -0.0 count as different, and a NaN equals itself if its bits
// match. Four scalars take in the unused w lane.
bool Same(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a[0], &b[0], 4 * sizeof(btScalar)) == 0;
}

bool Same(const btTransform& a, const btTransform& b) {
    for (int i = 0; i < 3; ++i) {
        if (!Same(a.getBasis()[i], b.getBasis()[i])) {
            return false;
        }
    }
    return Same(a.getOrigin(), b.getOrigin());
}

// Dividing by a length near zero would spoil the rotation, so a quaternion shorter than about
// 0.001 (squared, 1e-6) becomes the identity. C++ leaves the order of the argument draws open, so
// poses may differ between compilers; the tests only need both sides to get the same one.
btTransform RandomPose(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), far(-6.0f, 6.0f);
    btQuaternion q(unit(rng), unit(rng), unit(rng), unit(rng));
    if (q.length2() < 1e-6f) {
        q = btQuaternion::getIdentity();
    }
    q.normalize();
    return btTransform(q, btVector3(far(rng), far(rng), far(rng)));
}

}  // namespace

TEST(PoseLanes, GiveBulletsFloats) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> far(-6.0f, 6.0f);
    for (int i = 0; i < 5000; ++i) {
        const btTransform ta = RandomPose(rng), tb = RandomPose(rng);
        const btVector3 p(far(rng), far(rng), far(rng));
        ASSERT_TRUE(Same(RelativePose(ta, tb), ta.inverseTimes(tb))) << i;
        ASSERT_TRUE(Same(InFrame(ta, p), ta.invXform(p))) << i;
        // The trace of ta's transposed basis times tb's, built as a sum of column dot products;
        // two equal rotations give about 3. Float addition depends on its order, so the lanes must
        // add up in a way that ends in the same bits.
        btScalar trace = 0;
        for (int k = 0; k < 3; ++k) {
            trace += ta.getBasis().getColumn(k).dot(tb.getBasis().getColumn(k));
        }
        const btScalar lanes = TraceOfProduct(ta.getBasis(), tb.getBasis());
        ASSERT_EQ(std::memcmp(&lanes, &trace, sizeof trace), 0) << i;
#if defined(__SSE2__)
        btVector3 moved;
        // The unaligned store fills all four floats of moved, so the comparison covers the w lane
        // as well.
        _mm_storeu_ps(&moved[0], PoseColumns(ta).Apply(p));
        ASSERT_TRUE(Same(moved, ta(p))) << i;
#endif
    }
}

namespace {

// Goes field by field because a memcmp over the whole point could also compare padding. Floats are
// compared by their bits, integers, flags and the user pointer with ==.
bool SamePoint(const btManifoldPoint& a, const btManifoldPoint& b) {
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return Same(a.m_localPointA, b.m_localPointA) && Same(a.m_localPointB, b.m_localPointB) &&
           Same(a.m_positionWorldOnA, b.m_positionWorldOnA) &&
           Same(a.m_positionWorldOnB, b.m_positionWorldOnB) &&
           Same(a.m_normalWorldOnB, b.m_normalWorldOnB) && same(a.m_distance1, b.m_distance1) &&
           same(a.m_combinedFriction, b.m_combinedFriction) &&
           same(a.m_combinedRollingFriction, b.m_combinedRollingFriction) &&
           same(a.m_combinedSpinningFriction, b.m_combinedSpinningFriction) &&
           same(a.m_combinedRestitution, b.m_combinedRestitution) && a.m_partId0 == b.m_partId0 &&
           a.m_partId1 == b.m_partId1 && a.m_index0 == b.m_index0 && a.m_index1 == b.m_index1 &&
           a.m_userPersistentData == b.m_userPersistentData &&
           a.m_contactPointFlags == b.m_contactPointFlags &&
           same(a.m_appliedImpulse, b.m_appliedImpulse) && same(a.m_prevRHS, b.m_prevRHS) &&
           same(a.m_appliedImpulseLateral1, b.m_appliedImpulseLateral1) &&
           same(a.m_appliedImpulseLateral2, b.m_appliedImpulseLateral2) &&
           same(a.m_contactMotion1, b.m_contactMotion1) &&
           same(a.m_contactMotion2, b.m_contactMotion2) && same(a.m_contactCFM, b.m_contactCFM) &&
           same(a.m_contactERP, b.m_contactERP) && same(a.m_frictionCFM, b.m_frictionCFM) &&
           a.m_lifeTime == b.m_lifeTime && Same(a.m_lateralFrictionDir1, b.m_lateralFrictionDir1) &&
           Same(a.m_lateralFrictionDir2, b.m_lateralFrictionDir2);
}

}  // namespace

// Points added one after another to a manifold that starts empty: new points, points that
// replace a near one (keeping its impulses and lifetime), a full manifold that must choose,
// points too far to keep; with the manifold's bodies in the result's order and swapped.
TEST(CoinPointResult, FillsTheManifoldAsBulletsResultDoes) {
    // Bullet takes half extents: radius 0.45 and half of a 0.2 thickness.
    btCylinderShape coin(btVector3(0.45f, 0.1f, 0.45f));
    btCollisionObject a, b;
    a.setCollisionShape(&coin);
    b.setCollisionShape(&coin);
    // Unequal values on the two bodies make the combined ones telling: Bullet multiplies them,
    // giving friction 0.28 and restitution 0.1.
    a.setFriction(0.4f);
    b.setFriction(0.7f);
    a.setRestitution(0.2f);
    b.setRestitution(0.5f);
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Count how often the rarer paths are taken, so the test can't pass without having reached
    // them.
    int replaced = 0, full = 0;
    for (bool swapped : {false, true}) {
        for (int run = 0; run < 200; ++run) {
            a.setWorldTransform(RandomPose(rng));
            b.setWorldTransform(RandomPose(rng));
            // The wrappers below stay in the order a, b while the manifold's bodies may be b, a.
            // Then the result has to exchange the two local points before storing them.
            const btCollisionObject* first = swapped ? &b : &a;
            const btCollisionObject* second = swapped ? &a : &b;
            // Both thresholds are 0.02: a point further apart than that is dropped, and a new
            // point this close to a stored one replaces it.
            btPersistentManifold bullet(first, second, 0, 0.02f, 0.02f);
            btPersistentManifold ours(first, second, 0, 0.02f, 0.02f);
            btCollisionObjectWrapper wa(nullptr, &coin, &a, a.getWorldTransform(), -1, -1);
            btCollisionObjectWrapper wb(nullptr, &coin, &b, b.getWorldTransform(), -1, -1);
            btManifoldResult bulletOut(&wa, &wb), oursOut(&wa, &wb);
            bulletOut.setPersistentManifold(&bullet);
            oursOut.setPersistentManifold(&ours);
            CoinPointResult result(oursOut);
            const btVector3 base(unit(rng), unit(rng), unit(rng));
            // A manifold holds four points, so nine are enough to fill it and keep adding to a
            // full one.
            for (int k = 0; k < 9; ++k) {
                // Every third point lands next to an earlier one (replacing it).
                const float spread = k % 3 == 2 ? 0.001f : 0.3f;
                // Points 2, 5 and 8 lie within 0.001 of base on each axis, so any two of them are
                // at most about 0.0035 apart, well under 0.02.
                const btVector3 point = base + btVector3(unit(rng), unit(rng), unit(rng)) * spread;
                // Adding 2 keeps z at 1 or more, so the vector is never too short to normalize.
                btVector3 normal(unit(rng), unit(rng), unit(rng) + 2.0f);
                normal.normalize();
                btScalar depth = unit(rng) * 0.03f;  // some beyond the threshold
                // Bullet looks for a near point by its position on body A, which is the point
                // moved along the normal by the depth. A random normal and depth could shift it by
                // up to 0.03, past the threshold, so the close points share one normal and one
                // depth.
                if (k % 3 == 2) {
                    normal = btVector3(0, 0, 1);
                    depth = -0.005f;
                }
                const int before = bullet.getNumContacts();
                bulletOut.addContactPoint(normal, point, depth);
                result.addContactPoint(normal, point, depth);
                // An accepted point that leaves the count unchanged has replaced another. With
                // four already there the count stays the same either way, so those are counted in
                // full instead.
                replaced += depth <= 0.02f && before < 4 && bullet.getNumContacts() == before;
                full += before == 4 && depth <= 0.02f;
                // Must hold before the loop, which uses the same index in both manifolds.
                ASSERT_EQ(bullet.getNumContacts(), ours.getNumContacts()) << run << " " << k;
                for (int i = 0; i < bullet.getNumContacts(); ++i) {
                    ASSERT_TRUE(SamePoint(bullet.getContactPoint(i), ours.getContactPoint(i)))
                        << swapped << " " << run << " " << k << " " << i;
                    // As a solve leaves them: replaced points must keep these.
                    for (btPersistentManifold* m : {&bullet, &ours}) {
                        // Both manifolds get the same values, so any later difference comes from
                        // adding a point. The impulse depends on the slot, so one carried over
                        // from the wrong slot shows: slot 1 after point 3 holds 1.5, lateral 0.3
                        // and lifetime 6.
                        btManifoldPoint& p = m->getContactPoint(i);
                        p.m_appliedImpulse = 0.5f + i;
                        p.m_appliedImpulseLateral1 = 0.1f * k;
                        p.m_appliedImpulseLateral2 = -0.2f;
                        p.m_prevRHS = 1.5f;
                        p.m_lifeTime = 3 + k;
                    }
                }
            }
        }
    }
    // Out of 3600 added points, these floors make sure that replacing and choosing in a full
    // manifold were really compared.
    EXPECT_GT(replaced, 20);
    EXPECT_GT(full, 100);
}
