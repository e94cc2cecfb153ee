#include "platform/physics/CoinPairAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <cmath>
#include <cstdlib>
#include <new>

#include "platform/physics/CoinContacts.h"
#include "platform/physics/CoinPointResult.h"
#include "platform/physics/PoseLanes.h"

namespace engine::physics_detail {

namespace {
// Apart by more than Bullet keeps points for.
const btScalar kApartGap = gContactBreakingThreshold * btScalar(1.5);

btScalar SphereRadius(const btVector3& half) {
    return btSqrt(half[0] * half[0] + half[1] * half[1]);
}

// Two coins further apart than their bounding spheres: most apart pairs, for the price of
// one axis.
bool SpheresApart(const btVector3& ca, btScalar ra, const btVector3& cb, btScalar rb,
                  btScalar gap) {
    const btScalar reach = ra + rb + gap;
    return (cb - ca).length2() > reach * reach;
}

// A coin's half height and radius with its margin, as DescribeSolid gives them, without its
// virtual calls.
btScalar CoinSphereRadius(const btCylinderShape& cyl) {
    const int up = cyl.getUpAxis();
    const btVector3& e = cyl.getHalfExtentsWithoutMargin();
    const btScalar m = cyl.getMarginNV();
    return SphereRadius(btVector3(e[up] + m, btMax(e[(up + 1) % 3] + m, e[(up + 2) % 3] + m), 0));
}

// Bullet's btPersistentManifold::refreshContactPoints with the manifold's own bodies, the same
// steps in the same order (so the same result to the bit), inlined: a tenth of the pair work
// was the library's copy, which reads the breaking threshold through a call for every point.
// The world sets no contact-processed callback.
void RefreshPoints(btPersistentManifold& m) {
    const btTransform& ta = m.getBody0()->getWorldTransform();
    const btTransform& tb = m.getBody1()->getWorldTransform();
    const int count = m.getNumContacts();
#if defined(__SSE2__)
    const PoseColumns pa(ta), pb(tb);
    for (int i = count - 1; i >= 0; --i) {
        btManifoldPoint& p = m.getContactPoint(i);
        const __m128 a = pa.Apply(p.m_localPointA);
        const __m128 b = pb.Apply(p.m_localPointB);
        _mm_storeu_ps(&p.m_positionWorldOnA[0], a);
        _mm_storeu_ps(&p.m_positionWorldOnB[0], b);
        // (a - b) . n, summed x, y, z in that order.
        const __m128 d = _mm_mul_ps(_mm_sub_ps(a, b), _mm_loadu_ps(&p.m_normalWorldOnB[0]));
        const __m128 xy = _mm_add_ss(d, _mm_shuffle_ps(d, d, _MM_SHUFFLE(1, 1, 1, 1)));
        p.m_distance1 =
            _mm_cvtss_f32(_mm_add_ss(xy, _mm_shuffle_ps(d, d, _MM_SHUFFLE(2, 2, 2, 2))));
        p.m_lifeTime++;
    }
#else
    for (int i = count - 1; i >= 0; --i) {
        btManifoldPoint& p = m.getContactPoint(i);
        p.m_positionWorldOnA = ta(p.m_localPointA);
        p.m_positionWorldOnB = tb(p.m_localPointB);
        p.m_distance1 = (p.m_positionWorldOnA - p.m_positionWorldOnB).dot(p.m_normalWorldOnB);
        p.m_lifeTime++;
    }
#endif
    const btScalar threshold = m.getContactBreakingThreshold();
    for (int i = count - 1; i >= 0; --i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        if (!(p.m_distance1 <= threshold)) {
            m.removeContactPoint(i);
            continue;
        }
        const btVector3 projected = p.m_positionWorldOnA - p.m_normalWorldOnB * p.m_distance1;
        const btVector3 lateral = p.m_positionWorldOnB - projected;
        if (lateral.dot(lateral) > threshold * threshold) {
            m.removeContactPoint(i);
        }
    }
}

bool IsCoinPairShape(int type) {
    return type == CYLINDER_SHAPE_PROXYTYPE || type == BOX_SHAPE_PROXYTYPE;
}

// Whether m holds points and each holds its two surfaces (its anchors) nearer than kApartGap
// less 1 cm: a face point may lie up to 5 mm beside its face (CoinContacts.cpp), so the solids
// are then nearer than kApartGap.
bool PointsHoldClose(const btPersistentManifold& m) {
    const btScalar close = kApartGap - btScalar(0.01);
    for (int i = 0; i < m.getNumContacts(); ++i) {
        const btManifoldPoint& p = m.getContactPoint(i);
        if ((p.m_positionWorldOnA - p.m_positionWorldOnB).length2() >= close * close) {
            return false;
        }
    }
    return m.getNumContacts() > 0;
}

// btCollisionDispatcher::needsCollision, which PairDispatcher keeps, without the library call.
[[gnu::always_inline]] inline bool NeedsCollision(const btCollisionObject* o0,
                                                  const btCollisionObject* o1) {
    if (!o0->isActive() && !o1->isActive()) {
        return false;
    }
    return o0->checkCollideWith(o1) && o1->checkCollideWith(o0);
}

[[gnu::always_inline]] inline bool NeedsCollision(btCollisionDispatcher& dispatcher,
                                                  const CoinPairAlgorithm::PassCache* pass,
                                                  const btCollisionObject* o0,
                                                  const btCollisionObject* o1) {
    return pass ? NeedsCollision(o0, o1) : dispatcher.needsCollision(o0, o1);
}

[[gnu::always_inline]] inline btScalar CoinSphereRadius(const btCylinderShape& cyl,
                                                        CoinPairAlgorithm::PassCache* pass) {
    if (!pass) {
        return CoinSphereRadius(cyl);
    }
    for (int k = 0; k < 2; ++k) {
        if (pass->shape[k] == &cyl) {
            return pass->radius[k];
        }
    }
    // The newest shape first: a second kind of coin takes the older slot.
    pass->shape[1] = pass->shape[0];
    pass->radius[1] = pass->radius[0];
    pass->shape[0] = &cyl;
    pass->radius[0] = CoinSphereRadius(cyl);
    return pass->radius[0];
}

}  // namespace

CoinPairAlgorithm::CoinPairAlgorithm(btPersistentManifold* manifold,
                                     const btCollisionAlgorithmConstructionInfo& ci,
                                     const btCollisionObjectWrapper* a,
                                     const btCollisionObjectWrapper* b,
                                     btConvexPenetrationDepthSolver* penetration)
    : btActivatingCollisionAlgorithm(ci, a, b), m_Manifold(manifold), m_Penetration(penetration) {}

CoinPairAlgorithm::~CoinPairAlgorithm() {
    if (m_OwnManifold && m_Manifold) {
        m_dispatcher->releaseManifold(m_Manifold);
    }
}

void CoinPairAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    if (m_Manifold && m_OwnManifold) {
        manifolds.push_back(m_Manifold);
    }
}

// No contact, and none left over.
void CoinPairAlgorithm::Apart() {
    if (m_Manifold && m_Manifold->getNumContacts() > 0) {
        m_Manifold->clearManifold();
    }
    m_Tested = false;
}

void CoinPairAlgorithm::Near(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                             const btDispatcherInfo& info, PassCache* pass) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    const btCollisionShape* s0 = o0->getCollisionShape();
    const btCollisionShape* s1 = o1->getCollisionShape();
    const int t0 = s0->getShapeType(), t1 = s1->getShapeType();
    const bool coins = t0 == CYLINDER_SHAPE_PROXYTYPE && t1 == CYLINDER_SHAPE_PROXYTYPE;
    if (coins &&
        SpheresApart(o0->getWorldTransform().getOrigin(),
                     CoinSphereRadius(static_cast<const btCylinderShape&>(*s0), pass),
                     o1->getWorldTransform().getOrigin(),
                     CoinSphereRadius(static_cast<const btCylinderShape&>(*s1), pass), kApartGap)) {
        // What the algorithm would have done, had Bullet called it: a pair Bullet leaves
        // alone (both asleep) keeps its state.
        if (pair.m_algorithm && NeedsCollision(dispatcher, pass, o0, o1)) {
            static_cast<CoinPairAlgorithm*>(pair.m_algorithm)->Apart();
        }
        return;
    }
    // A coin pair Bullet has wrapped before: what its default near callback does, without the
    // library call and the virtual dispatch (the algorithm is this one: the world registers it
    // for exactly these shapes, and a body whose shape changes leaves the world first).
    if (pair.m_algorithm && IsCoinPairShape(t0) && IsCoinPairShape(t1) &&
        (t0 == CYLINDER_SHAPE_PROXYTYPE || t1 == CYLINDER_SHAPE_PROXYTYPE) &&
        info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE) {
        if (NeedsCollision(dispatcher, pass, o0, o1)) {
            btCollisionObjectWrapper w0(nullptr, s0, o0, o0->getWorldTransform(), -1, -1);
            btCollisionObjectWrapper w1(nullptr, s1, o1, o1->getWorldTransform(), -1, -1);
            btManifoldResult out(&w0, &w1);
            // Two coins' spheres were just found not apart: the algorithm's own sphere test
            // would say the same.
            static_cast<CoinPairAlgorithm*>(pair.m_algorithm)
                ->Collide(&w0, &w1, info, &out, true, coins);
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

void CoinPairAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                         const btCollisionObjectWrapper* b,
                                         const btDispatcherInfo& info, btManifoldResult* out) {
    Collide(a, b, info, out, false, false);
}

void CoinPairAlgorithm::Collide(const btCollisionObjectWrapper* a,
                                const btCollisionObjectWrapper* b, const btDispatcherInfo& info,
                                btManifoldResult* out, bool direct, bool spheresTested) {
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    const btTransform relative = RelativePose(ta, tb);
    btScalar moved = 0, cosine = 1, turned = 0;
    if (m_Tested) {
        moved = (relative.getOrigin() - m_TestedRelative.getOrigin()).length();
        // Angle turned since the last test, from the trace of the rotation between the two
        // (1 + 2 cos); an upper bound good to a few percent, without acos.
        const btScalar trace = TraceOfProduct(m_TestedRelative.getBasis(), relative.getBasis());
        cosine = btMin(btScalar(1), (trace - btScalar(1)) * btScalar(0.5));
        turned = btScalar(1.1) * btSqrt(btScalar(2) * (btScalar(1) - cosine));
    }
    // A touching pair that has barely moved keeps its points, refreshed. When every point
    // left holds the two surfaces this close, the pair cannot be apart by kApartGap either
    // (the points lie on the solids, or within kRimTolerance of a face), so the apart tests
    // below would change nothing: half the pairs of a pile skip them.
    // (A manifold shared with a compound's other children may hold their points.)
    const bool keep = m_Tested && m_Manifold->getNumContacts() > 0 && moved < kKeepDistance &&
                      turned < kKeepAngle;
    bool refreshed = false;
    if (keep && m_OwnManifold) {
        out->setPersistentManifold(m_Manifold);
        RefreshPoints(*m_Manifold);
        refreshed = true;
        if (PointsHoldClose(*m_Manifold)) {
            return;
        }
    }
    const Solid sa = DescribeSolid(*a->getCollisionShape(), ta);
    const Solid sb = DescribeSolid(*b->getCollisionShape(), tb);
    PairAxes axes;
    if ((sa.cylinder && sb.cylinder && !spheresTested &&
         SpheresApart(sa.centre, SolidSphereRadius(sa), sb.centre, SolidSphereRadius(sb),
                      kApartGap)) ||
        AxesApart(sa, sb, kApartGap, axes)) {
        Apart();
        return;
    }
    if (!m_Manifold) {
        m_Manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        m_OwnManifold = true;
    }
    out->setPersistentManifold(m_Manifold);
    if (keep) {
        if (!refreshed) {
            RefreshPoints(*m_Manifold);
        }
        if (m_Manifold->getNumContacts() > 0) {
            return;
        }
    } else if (m_Tested && m_Manifold->getNumContacts() == 0 && cosine > btScalar(0.5)) {
        // Last time the surfaces were further apart than the breaking threshold; until
        // they have moved that far toward each other they cannot touch.
        btVector3 centre;
        btScalar radius;
        b->getCollisionShape()->getBoundingSphere(centre, radius);
        const btScalar sweep = moved + turned * (relative.getOrigin().length() + radius);
        if (sweep < gContactBreakingThreshold * btScalar(0.75)) {
            return;
        }
    }
    const btScalar reach =
        m_Manifold->getContactBreakingThreshold() + out->m_closestPointDistanceThreshold;
    // Both shapes are cylinders or boxes, whose margin is Bullet's stored one.
    const auto* ca = static_cast<const btConvexInternalShape*>(a->getCollisionShape());
    const auto* cb = static_cast<const btConvexInternalShape*>(b->getCollisionShape());
    const btScalar marginA = ca->getMarginNV(), marginB = cb->getMarginNV();
    CoinPointResult fast(*out);
    btDiscreteCollisionDetectorInterface::Result& points =
        direct ? static_cast<btDiscreteCollisionDetectorInterface::Result&>(fast) : *out;
    if (AddCoinContacts(sa, sb, axes, reach, points) ||
        AddRimContact(sa, marginA, sb, marginB, reach, points, m_Axis)) {
        RefreshPoints(*m_Manifold);
        m_TestedRelative = relative;
        m_Tested = true;
        return;
    }
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(ca, cb, &simplex, m_Penetration);
    gjk.setCachedSeparatingAxis(m_Axis);
    btGjkPairDetector::ClosestPointInput input;
    const btScalar coreReach = marginA + marginB + m_Manifold->getContactBreakingThreshold() +
                               out->m_closestPointDistanceThreshold;
    input.m_maximumDistanceSquared = coreReach * coreReach;
    input.m_transformA = ta;
    input.m_transformB = tb;
    gjk.getClosestPoints(input, *out, info.m_debugDraw);
    if (gjk.getCachedSeparatingAxis().length2() > btScalar(1e-12)) {
        m_Axis = gjk.getCachedSeparatingAxis();
    }
    RefreshPoints(*m_Manifold);
    m_TestedRelative = relative;
    m_Tested = true;
}

btCollisionAlgorithm* CoinPairAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* a,
    const btCollisionObjectWrapper* b) {
    void* mem = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CoinPairAlgorithm));
    return new (mem) CoinPairAlgorithm(ci.m_manifold, ci, a, b, m_Penetration);
}

}  // namespace engine::physics_detail
