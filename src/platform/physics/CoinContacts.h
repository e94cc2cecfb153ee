#pragma once
// Contact points of a coin against a coin or a box, worked out from the shapes directly for the
// poses a pile is made of: a coin lying on a face (the table, the pusher, another coin), a coin
// leaning with its rim on a face, two coins side by side (rim against round side). The normal
// is the separating axis of least overlap (the faces' normals, the line between two coins'
// axes; for tilted neighbours the side's own normal at each point); the points are the rim
// points that reach the face or side, clipped to it. A flat coin gets four points at once,
// always the same four of its rim, so it lies still and keeps its warm-started impulses, where
// GJK found one point a step and let the coin rock (the pusher bench: GJK was a third of a
// tick and no coin on a moving field ever slept).
// Poses it does not know (a box edge in a coin's face, a rim reaching past a face's edge, rim
// on rim) are left to AddRimContact, and to GJK for the rest. Physics sources only.
#include <BulletCollision/NarrowPhaseCollision/btDiscreteCollisionDetectorInterface.h>

#include "platform/physics/BulletMath.h"

namespace engine::physics_detail {

// A box or a cylinder (a coin) in world space.
struct Solid {
    bool cylinder = false;
    btVector3 centre;
    // Box: its three axes. Cylinder: axis[0] is its axis, axis[1] and axis[2] span its faces.
    btVector3 axis[3];
    btVector3 half;     // box: half extents; cylinder: (half height, radius, -)
    bool round = true;  // cylinder: both radii the same (not squashed by a scale)
    // SolidExtent along each of its own axes (a cylinder's first only), as AxesApart measures.
    btScalar own[3] = {0, 0, 0};
};

Solid DescribeSolid(const btCollisionShape& s, const btTransform& t);

// Half the width of the solid's shadow on the unit direction u.
inline btScalar SolidExtent(const Solid& s, const btVector3& u) {
    if (s.cylinder) {
        const btScalar c = btFabs(s.axis[0].dot(u));
        return s.half[0] * c + s.half[1] * btSqrt(btMax(btScalar(0), btScalar(1) - c * c));
    }
    return s.half[0] * btFabs(s.axis[0].dot(u)) + s.half[1] * btFabs(s.axis[1].dot(u)) +
           s.half[2] * btFabs(s.axis[2].dot(u));
}

// A coin's bounding sphere radius.
inline btScalar SolidSphereRadius(const Solid& s) {
    return btSqrt(s.half[0] * s.half[0] + s.half[1] * s.half[1]);
}

// The axes two solids are told apart along, measured once for the apart test and the contact
// points: each solid's own (a coin's first only) and, for a coin, across its axis toward the
// other solid.
struct PairAxes {
    struct Axis {
        btVector3 u{0, 0, 0};
        btScalar along = 0;  // |d . u|, d from a's centre to b's
        btScalar extentA = 0, extentB = 0;
        bool valid = false;
    };
    Axis ownA[3], ownB[3], acrossA, acrossB;
};

// True when one of those axes shows a and b further apart than `gap` (`axes` may then be part
// measured); false with all of them measured.
bool AxesApart(const Solid& a, const Solid& b, btScalar gap, PairAxes& axes);

// Adds the contact points of a and b (at least one a cylinder) within `reach` to `out`, in
// Bullet's terms (normal on b toward a, point on b), from the axes AxesApart measured. False:
// a pose it does not know; nothing was added.
bool AddCoinContacts(const Solid& a, const Solid& b, const PairAxes& axes, btScalar reach,
                     btDiscreteCollisionDetectorInterface::Result& out);

// A coin whose rim meets a coin or a box across an edge (rim on rim, a rim past the edge of a
// face or a side: the poses AddCoinContacts leaves out), as Bullet's GJK sees it: the closest
// points of the two cores (the shapes without their margins), found from the rim to the other
// core and back, with the margins added back; one point a test, the normal on b toward a.
// `axis`, that normal, carries from test to test as GJK's axis does. False, with nothing added,
// when no rim holds the closest points (each must be its core's extreme along the normal) or
// the cores overlap: GJK's.
bool AddRimContact(const Solid& a, btScalar marginA, const Solid& b, btScalar marginB,
                   btScalar reach, btDiscreteCollisionDetectorInterface::Result& out,
                   btVector3& axis);

}  // namespace engine::physics_detail
