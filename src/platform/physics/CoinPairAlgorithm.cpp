#include "platform/physics/CoinPairAlgorithm.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

namespace engine::physics_detail {

namespace {

struct Solid {
    bool cylinder = false;
    btVector3 centre;
    btVector3 axis[3];  // box: its three axes; cylinder: axis[0] is the cylinder's
    btVector3 half;     // box: half extents; cylinder: (half height, radius, -)
};

Solid Describe(const btCollisionShape& s, const btTransform& t) {
    Solid out;
    out.centre = t.getOrigin();
    const btMatrix3x3& basis = t.getBasis();
    if (s.getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        const auto& cyl = static_cast<const btCylinderShape&>(s);
        const int up = cyl.getUpAxis();
        const btVector3 e = cyl.getHalfExtentsWithMargin();
        out.cylinder = true;
        out.axis[0] = basis.getColumn(up);
        out.half = btVector3(e[up], btMax(e[(up + 1) % 3], e[(up + 2) % 3]), 0);
    } else {
        const auto& box = static_cast<const btBoxShape&>(s);
        for (int k = 0; k < 3; ++k) {
            out.axis[k] = basis.getColumn(k);
        }
        out.half = box.getHalfExtentsWithMargin();
    }
    return out;
}

// Half the width of the solid's shadow on the unit direction u.
btScalar Extent(const Solid& s, const btVector3& u) {
    if (s.cylinder) {
        const btScalar c = btFabs(s.axis[0].dot(u));
        return s.half[0] * c + s.half[1] * btSqrt(btMax(btScalar(0), btScalar(1) - c * c));
    }
    return s.half[0] * btFabs(s.axis[0].dot(u)) + s.half[1] * btFabs(s.axis[1].dot(u)) +
           s.half[2] * btFabs(s.axis[2].dot(u));
}

bool Apart(const Solid& a, const Solid& b, const btVector3& d, const btVector3& u, btScalar gap) {
    return btFabs(d.dot(u)) > Extent(a, u) + Extent(b, u) + gap;
}

// Across a cylinder's axis, toward the other centre.
bool ApartAcross(const Solid& c, const Solid& other, const btVector3& d, btScalar gap) {
    const btVector3 across = d - c.axis[0] * c.axis[0].dot(d);
    const btScalar len2 = across.length2();
    return len2 > btScalar(1e-12) && Apart(c, other, d, across / btSqrt(len2), gap);
}

}  // namespace

bool CoinPairAlgorithm::Separated(const btCollisionShape& sa, const btTransform& ta,
                                  const btCollisionShape& sb, const btTransform& tb, btScalar gap) {
    const Solid a = Describe(sa, ta);
    const Solid b = Describe(sb, tb);
    const btVector3 d = b.centre - a.centre;
    for (const Solid* s : {&a, &b}) {
        const int axes = s->cylinder ? 1 : 3;
        for (int k = 0; k < axes; ++k) {
            if (Apart(a, b, d, s->axis[k], gap)) {
                return true;
            }
        }
    }
    return (a.cylinder && ApartAcross(a, b, d, gap)) || (b.cylinder && ApartAcross(b, a, -d, gap));
}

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

void CoinPairAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                         const btCollisionObjectWrapper* b,
                                         const btDispatcherInfo& info, btManifoldResult* out) {
    const btTransform& ta = a->getWorldTransform();
    const btTransform& tb = b->getWorldTransform();
    // Apart by more than Bullet keeps points for: no contact, and none left over.
    if (Separated(*a->getCollisionShape(), ta, *b->getCollisionShape(), tb,
                  gContactBreakingThreshold * btScalar(1.5))) {
        if (m_Manifold && m_Manifold->getNumContacts() > 0) {
            m_Manifold->clearManifold();
        }
        m_Tested = false;
        return;
    }
    if (!m_Manifold) {
        m_Manifold = m_dispatcher->getNewManifold(a->getCollisionObject(), b->getCollisionObject());
        m_OwnManifold = true;
    }
    out->setPersistentManifold(m_Manifold);
    const btTransform relative = ta.inverseTimes(tb);
    if (m_Tested) {
        const btScalar moved = (relative.getOrigin() - m_TestedRelative.getOrigin()).length();
        // Angle turned since the last test, from the trace of the rotation between the two
        // (1 + 2 cos); an upper bound good to a few percent, without acos.
        const btMatrix3x3& r0 = m_TestedRelative.getBasis();
        const btMatrix3x3& r1 = relative.getBasis();
        btScalar trace = 0;
        for (int k = 0; k < 3; ++k) {
            trace += r0.getColumn(k).dot(r1.getColumn(k));
        }
        const btScalar cosine = btMin(btScalar(1), (trace - btScalar(1)) * btScalar(0.5));
        const btScalar turned = btScalar(1.1) * btSqrt(btScalar(2) * (btScalar(1) - cosine));
        if (m_Manifold->getNumContacts() > 0) {
            if (moved < kKeepDistance && turned < kKeepAngle) {
                out->refreshContactPoints();
                if (m_Manifold->getNumContacts() > 0) {
                    return;
                }
            }
        } else if (cosine > btScalar(0.5)) {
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
    }
    const auto* sa = static_cast<const btConvexShape*>(a->getCollisionShape());
    const auto* sb = static_cast<const btConvexShape*>(b->getCollisionShape());
    btVoronoiSimplexSolver simplex;
    btGjkPairDetector gjk(sa, sb, &simplex, m_Penetration);
    gjk.setCachedSeparatingAxis(m_Axis);
    btGjkPairDetector::ClosestPointInput input;
    const btScalar reach = sa->getMargin() + sb->getMargin() +
                           m_Manifold->getContactBreakingThreshold() +
                           out->m_closestPointDistanceThreshold;
    input.m_maximumDistanceSquared = reach * reach;
    input.m_transformA = ta;
    input.m_transformB = tb;
    gjk.getClosestPoints(input, *out, info.m_debugDraw);
    if (gjk.getCachedSeparatingAxis().length2() > btScalar(1e-12)) {
        m_Axis = gjk.getCachedSeparatingAxis();
    }
    out->refreshContactPoints();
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
