#include "platform/physics/CoinContacts.h"

#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>

namespace engine::physics_detail {
namespace {

// Axes closer than this (cosine, about 10 degrees) count as parallel: stacked coins meet
// face to face.
constexpr btScalar kParallel = btScalar(0.985);
// Tilted less than this (sine, about 3 degrees) a coin lies flat on a face: four fixed rim
// points. Up to kNearlyFlat (10 degrees) those join its lowest points, so a coin settling flat
// already holds the points it will rest on.
constexpr btScalar kFlat = btScalar(0.05);
constexpr btScalar kNearlyFlat = btScalar(0.17);
// A face wins over a side this close to it: a coin on a coin's rim lies on its face.
constexpr btScalar kFaceBias = btScalar(0.001);
// A rim point this deep but beside the face it was tested against touches something else
// (the face's edge): not a pose this file knows.
constexpr btScalar kDeepBeside = btScalar(0.005);
// Rim points this close outside a coin's disc still lie on it (stacked coins' rims meet).
constexpr btScalar kRimTolerance = btScalar(0.005);

// A shape's half extents with its margin, as getHalfExtentsWithMargin gives them, without its
// three virtual calls for the margin (neither shape overrides it).
btVector3 WithMargin(const btConvexInternalShape& shape) {
    const btScalar m = shape.getMarginNV();
    return shape.getImplicitShapeDimensions() + btVector3(m, m, m);
}

struct Point {
    btVector3 onB, normalOnB;
    btScalar depth;
};

struct Points {
    Point at[12];
    int count = 0;
    void Add(const btVector3& onB, const btVector3& normalOnB, btScalar depth) {
        if (count < 12) {
            at[count++] = {onB, normalOnB, depth};
        }
    }
};

// The rim points of coin c furthest along `toward`: the lowest point of each rim, and, when
// the coin is nearly flat to that direction, four fixed points of the facing rim.
int RimPoints(const Solid& c, const btVector3& toward, btVector3* out) {
    const btVector3& a = c.axis[0];
    const btScalar along = a.dot(toward);
    const btVector3 perp = toward - a * along;
    const btScalar perpLength = perp.length();
    const btScalar h = c.half[0], r = c.half[1];
    int n = 0;
    if (perpLength >= kFlat) {
        const btVector3 radial = perp * (r / perpLength);
        out[n++] = c.centre + a * h + radial;
        out[n++] = c.centre - a * h + radial;
    }
    if (perpLength < kNearlyFlat) {
        const btVector3 face = c.centre + a * (along > 0 ? h : -h);
        out[n++] = face + c.axis[1] * r;
        out[n++] = face - c.axis[1] * r;
        out[n++] = face + c.axis[2] * r;
        out[n++] = face - c.axis[2] * r;
    }
    return n;
}

// Whether p lies over the face of s with normal n: inside its rectangle, or its disc.
bool OverFace(const Solid& s, const btVector3& n, const btVector3& p) {
    const btVector3 q = p - s.centre;
    if (s.cylinder) {
        const btVector3 radial = q - s.axis[0] * s.axis[0].dot(q);
        const btScalar r = s.half[1] + kRimTolerance;
        return radial.length2() <= r * r;
    }
    for (int k = 0; k < 3; ++k) {
        if (btFabs(s.axis[k].dot(n)) < btScalar(0.5) && btFabs(s.axis[k].dot(q)) > s.half[k]) {
            return false;
        }
    }
    return true;
}

// The face of f with outward normal n (toward o) against o's rim; two parallel coins also
// meet with f's rim on o's own face (the lens where two stacked coins overlap).
bool FaceContacts(const Solid& f, const Solid& o, const btVector3& n, bool fIsB, btScalar reach,
                  Points& out) {
    btVector3 rim[6];
    const btScalar facePlane = f.centre.dot(n) + SolidExtent(f, n);
    int count = RimPoints(o, -n, rim);
    int over = 0;
    for (int i = 0; i < count; ++i) {
        const btScalar s = rim[i].dot(n) - facePlane;
        if (s >= reach) {
            continue;
        }
        if (!OverFace(f, n, rim[i])) {
            if (s < -kDeepBeside) {
                return false;
            }
            continue;
        }
        ++over;
        if (fIsB) {
            out.Add(rim[i] - n * s, n, s);
        } else {
            out.Add(rim[i], -n, s);
        }
    }
    if (!f.cylinder || !o.cylinder || over >= 3 || btFabs(f.axis[0].dot(o.axis[0])) < kParallel) {
        return true;
    }
    // o's own face toward f, outward normal m: not n, the two are up to kParallel apart.
    const btVector3 m = o.axis[0].dot(n) < 0 ? o.axis[0] : -o.axis[0];
    const btScalar otherPlane = o.centre.dot(m) + o.half[0];
    count = RimPoints(f, -m, rim);
    for (int i = 0; i < count; ++i) {
        const btScalar s = rim[i].dot(m) - otherPlane;
        if (s >= reach) {
            continue;
        }
        if (!OverFace(o, m, rim[i])) {
            if (s < -kDeepBeside) {
                return false;
            }
            continue;
        }
        if (fIsB) {
            out.Add(rim[i], -m, s);
        } else {
            out.Add(rim[i] - m * s, m, s);
        }
    }
    return true;
}

// A rim point p of one coin against the round side of coin s: false when p lies beyond s's
// faces (near a face it touches that, not the side: not a pose this file knows).
bool RimOnSide(const Solid& s, const btVector3& p, btScalar reach, btVector3& onSide,
               btVector3& normal, btScalar& depth, bool& unknown) {
    const btVector3 q = p - s.centre;
    const btScalar y = s.axis[0].dot(q);
    const btVector3 radial = q - s.axis[0] * y;
    const btScalar length = radial.length();
    if (btFabs(y) > s.half[0]) {
        unknown = unknown || (length < s.half[1] && btFabs(y) - s.half[0] < reach);
        return false;
    }
    if (length < btScalar(1e-6)) {
        unknown = true;
        return false;
    }
    normal = radial / length;
    depth = length - s.half[1];
    onSide = s.centre + s.axis[0] * y + normal * s.half[1];
    return depth < reach;
}

// Two coins side by side, n from b toward a: the rim points nearest the other coin against
// its round side, each with the side's own normal there (a side's support plane along n would
// stand out by up to half a thickness times the tilt between the two).
bool SideContacts(const Solid& a, const Solid& b, const btVector3& n, btScalar reach, Points& out) {
    btVector3 rim[6], onSide, normal;
    btScalar depth;
    bool unknown = false;
    int count = RimPoints(a, -n, rim);
    for (int i = 0; i < count; ++i) {
        if (RimOnSide(b, rim[i], reach, onSide, normal, depth, unknown)) {
            out.Add(onSide, normal, depth);
        }
    }
    count = RimPoints(b, n, rim);
    for (int i = 0; i < count; ++i) {
        if (RimOnSide(a, rim[i], reach, onSide, normal, depth, unknown)) {
            out.Add(rim[i], -normal, depth);
        }
    }
    return !unknown;
}

// A rim circle of a coin's core.
struct Circle {
    btVector3 centre, axis;
    btScalar radius;
};

// The rim of the core of coin c on the side toward `toward`.
Circle CoreRim(const Solid& c, btScalar margin, const btVector3& toward) {
    const btScalar h = c.half[0] - margin;
    const btScalar side = c.axis[0].dot(toward - c.centre) >= 0 ? h : -h;
    return {c.centre + c.axis[0] * side, c.axis[0], c.half[1] - margin};
}

// The point of circle k nearest p; false when p is on its axis (every point is).
bool NearestOnCircle(const Circle& k, const btVector3& p, btVector3& out) {
    btVector3 radial = p - k.centre;
    radial -= k.axis * k.axis.dot(radial);
    const btScalar length = radial.length();
    if (length < btScalar(1e-6)) {
        return false;
    }
    out = k.centre + radial * (k.radius / length);
    return true;
}

// How far the core of c (a coin or a box) reaches along the unit direction u.
btScalar CoreReach(const Solid& c, btScalar margin, const btVector3& u) {
    if (!c.cylinder) {
        btScalar reach = c.centre.dot(u);
        for (int k = 0; k < 3; ++k) {
            reach += (c.half[k] - margin) * btFabs(c.axis[k].dot(u));
        }
        return reach;
    }
    const btScalar along = c.axis[0].dot(u);
    const btScalar across = btSqrt(btMax(btScalar(0), btScalar(1) - along * along));
    return c.centre.dot(u) + (c.half[0] - margin) * btFabs(along) + (c.half[1] - margin) * across;
}

// Points further than this inside a core's reach still count as its extreme.
constexpr btScalar kExtremeTolerance = btScalar(1e-5);
// Projections from a rim to a core and back: at most this many (12 find four in five of the
// closest points 48 find), until a step moves the point less than kConverged.
constexpr int kRimIterations = 12;
constexpr btScalar kConverged = btScalar(1e-6);

// The point of the core of c (a coin or a box, as a solid) nearest p; false when p is inside.
bool NearestOnCore(const Solid& c, btScalar margin, const btVector3& p, btVector3& out) {
    const btVector3 v = p - c.centre;
    if (!c.cylinder) {
        out = c.centre;
        bool inside = true;
        for (int k = 0; k < 3; ++k) {
            const btScalar core = c.half[k] - margin;
            const btScalar x = c.axis[k].dot(v);
            inside = inside && btFabs(x) <= core;
            out += c.axis[k] * btMax(-core, btMin(core, x));
        }
        return !inside;
    }
    const btScalar h = c.half[0] - margin, r = c.half[1] - margin;
    const btScalar y = c.axis[0].dot(v);
    const btVector3 radial = v - c.axis[0] * y;
    const btScalar length = radial.length();
    if (btFabs(y) <= h && length <= r) {
        return false;
    }
    out = c.centre + c.axis[0] * btMax(-h, btMin(h, y)) +
          (length > r ? radial * (r / length) : radial);
    return true;
}

// The closest points p (on the rim k of one core) and q (on the core of c), by projecting
// from one to the other from p's first guess, jumping ahead when the steps shrink steadily
// (near the answer they shrink by a fixed ratio; the jump answers more pairs for 2 % fewer
// instructions a tick at 300 coins). False where a point falls inside the core or on the
// rim's axis.
bool ClosestRimAndCore(const Circle& k, const Solid& c, btScalar margin, btVector3& p,
                       btVector3& q) {
    btVector3 lastStep(0, 0, 0);
    for (int i = 0; i < kRimIterations; ++i) {
        btVector3 next;
        if (!NearestOnCore(c, margin, p, q) || !NearestOnCircle(k, q, next)) {
            return false;
        }
        const btVector3 step = next - p;
        const btScalar step2 = step.length2();
        p = next;
        if (step2 < kConverged * kConverged) {
            break;
        }
        // Steps shrinking by a ratio r sum to r / (1 - r) of the last one.
        const btScalar last2 = lastStep.length2();
        const btScalar dot = step.dot(lastStep);
        lastStep = step;
        if (last2 > btScalar(0) && dot > btScalar(0)) {
            const btScalar ratio = btSqrt(step2 / last2);
            if (ratio < btScalar(0.95)) {
                btVector3 ahead;
                if (NearestOnCircle(k, p + step * (ratio / (btScalar(1) - ratio)), ahead)) {
                    p = ahead;
                    lastStep.setZero();
                }
            }
        }
    }
    return NearestOnCore(c, margin, p, q);
}

// The rim of coin r (the one facing c's centre) against the core of c, a coin or a box, with
// `toward` the last normal from c toward r when there is one. On success p is on r's core, q on
// c's, n from c toward r.
bool RimAgainstCore(const Solid& r, btScalar marginR, const Solid& c, btScalar marginC,
                    const btVector3& toward, btVector3& p, btVector3& q, btVector3& n) {
    const Circle k = CoreRim(r, marginR, c.centre);
    if (!(toward.length2() > btScalar(0.5) && NearestOnCircle(k, k.centre - toward, p)) &&
        !NearestOnCircle(k, c.centre, p)) {
        return false;
    }
    if (!ClosestRimAndCore(k, c, marginC, p, q)) {
        return false;
    }
    const btVector3 d = p - q;
    const btScalar distance = d.length();
    if (distance < btScalar(1e-4)) {
        return false;  // the cores touch: a penetration for GJK and EPA
    }
    n = d / distance;
    // The closest points of the two cores only if each is its core's extreme along n.
    return CoreReach(r, marginR, -n) <= -p.dot(n) + kExtremeTolerance &&
           CoreReach(c, marginC, n) <= q.dot(n) + kExtremeTolerance;
}

}  // namespace

bool AddRimContact(const Solid& a, btScalar marginA, const Solid& b, btScalar marginB,
                   btScalar reach, btDiscreteCollisionDetectorInterface::Result& out,
                   btVector3& axis) {
    if ((!a.cylinder && !b.cylinder) || (a.cylinder && !a.round) || (b.cylinder && !b.round)) {
        return false;
    }
    // a's rim against b's core (rim on rim, rim on a face or a side, rim on a box's edge), else
    // b's rim against a's.
    btVector3 onA, onB, n;
    if (!a.cylinder || !RimAgainstCore(a, marginA, b, marginB, axis, onA, onB, n)) {
        if (!b.cylinder || !RimAgainstCore(b, marginB, a, marginA, -axis, onB, onA, n)) {
            return false;
        }
        n = -n;
    }
    axis = n;
    const btScalar depth = (onA - onB).length() - marginA - marginB;
    if (depth < reach) {
        out.addContactPoint(n, onB + n * marginB, depth);
    }
    return true;
}

Solid DescribeSolid(const btCollisionShape& s, const btTransform& t) {
    Solid out;
    out.centre = t.getOrigin();
    const btMatrix3x3& basis = t.getBasis();
    if (s.getShapeType() == CYLINDER_SHAPE_PROXYTYPE) {
        const auto& cyl = static_cast<const btCylinderShape&>(s);
        const int up = cyl.getUpAxis();
        const btVector3 e = WithMargin(cyl);
        const int i = (up + 1) % 3, j = (up + 2) % 3;
        out.cylinder = true;
        out.axis[0] = basis.getColumn(up);
        out.axis[1] = basis.getColumn(i);
        out.axis[2] = basis.getColumn(j);
        out.half = btVector3(e[up], btMax(e[i], e[j]), 0);
        out.round = btFabs(e[i] - e[j]) <= btScalar(1e-4) * btMax(e[i], e[j]);
    } else {
        const auto& box = static_cast<const btBoxShape&>(s);
        for (int k = 0; k < 3; ++k) {
            out.axis[k] = basis.getColumn(k);
        }
        out.half = WithMargin(box);
    }
    for (int k = 0; k < (out.cylinder ? 1 : 3); ++k) {
        out.own[k] = SolidExtent(out, out.axis[k]);
    }
    return out;
}

bool AxesApart(const Solid& a, const Solid& b, btScalar gap, PairAxes& axes) {
    const btVector3 d = b.centre - a.centre;
    auto apart = [&](PairAxes::Axis& axis, const btVector3& u, btScalar extentA, btScalar extentB) {
        axis = {u, btFabs(d.dot(u)), extentA, extentB, true};
        return axis.along > axis.extentA + axis.extentB + gap;
    };
    // Each solid's own axes, its own extent along them kept by DescribeSolid.
    for (int k = 0; k < (a.cylinder ? 1 : 3); ++k) {
        if (apart(axes.ownA[k], a.axis[k], a.own[k], SolidExtent(b, a.axis[k]))) {
            return true;
        }
    }
    for (int k = 0; k < (b.cylinder ? 1 : 3); ++k) {
        if (apart(axes.ownB[k], b.axis[k], SolidExtent(a, b.axis[k]), b.own[k])) {
            return true;
        }
    }
    for (const Solid* c : {&a, &b}) {
        if (!c->cylinder) {
            continue;
        }
        const btVector3 across = d - c->axis[0] * c->axis[0].dot(d);
        const btScalar length2 = across.length2();
        if (length2 > btScalar(1e-12)) {
            PairAxes::Axis& axis = c == &a ? axes.acrossA : axes.acrossB;
            const btVector3 u = across / btSqrt(length2);
            if (apart(axis, u, SolidExtent(a, u), SolidExtent(b, u))) {
                return true;
            }
            axis.valid = length2 > btScalar(1e-8);  // shorter ones point nowhere in particular
        }
    }
    return false;
}

bool AddCoinContacts(const Solid& a0, const Solid& b0, const PairAxes& axes, btScalar reach,
                     btDiscreteCollisionDetectorInterface::Result& out) {
    // Work with a as the coin; b may be a coin or a box.
    const bool swapped = !a0.cylinder;
    const Solid& a = swapped ? b0 : a0;
    const Solid& b = swapped ? a0 : b0;
    if (!a.cylinder || !a.round || (b.cylinder && !b.round)) {
        return false;
    }
    enum Kind { kFaceOfA, kFaceOfB, kSide };
    struct Axis {
        btScalar score = -BT_LARGE_FLOAT;  // separation, faces a little favoured
        btScalar separation = 0;
        btVector3 u{0, 0, 0};
        Kind kind = kSide;
    } best;
    const btVector3 d = b.centre - a.centre;
    auto consider = [&](const PairAxes::Axis& axis, Kind kind) {
        // The axes were measured with a0 and b0.
        const btScalar sep = swapped ? axis.along - axis.extentB - axis.extentA
                                     : axis.along - axis.extentA - axis.extentB;
        const btScalar score = kind == kSide ? sep : sep + kFaceBias;
        if (score > best.score) {
            best = {score, sep, axis.u, kind};
        }
    };
    if (b.cylinder) {
        consider(axes.ownA[0], kFaceOfA);
        consider(axes.ownB[0], kFaceOfB);
        for (const PairAxes::Axis* across : {&axes.acrossA, &axes.acrossB}) {
            if (across->valid) {
                consider(*across, kSide);
            }
        }
    } else {
        // The box's faces first: a coin lying on a box lies on the box's face.
        const PairAxes::Axis* box = swapped ? axes.ownA : axes.ownB;
        for (int k = 0; k < 3; ++k) {
            consider(box[k], kFaceOfB);
        }
        consider(swapped ? axes.ownB[0] : axes.ownA[0], kFaceOfA);
    }
    if (best.separation >= reach) {
        return true;  // apart
    }
    const btVector3 n = d.dot(best.u) > 0 ? -best.u : best.u;  // from b toward a
    Points points;
    switch (best.kind) {
        case kFaceOfB:
            if (!FaceContacts(b, a, n, true, reach, points)) {
                return false;
            }
            break;
        case kFaceOfA:
            // A box's edge or corner in a coin's face: GJK's.
            if (!b.cylinder || !FaceContacts(a, b, -n, false, reach, points)) {
                return false;
            }
            break;
        case kSide:
            if (!SideContacts(a, b, n, reach, points)) {
                return false;
            }
            break;
    }
    if (points.count == 0) {
        return false;  // within reach, yet no rim point is: some other feature is closest
    }
    for (int i = 0; i < points.count; ++i) {
        const Point& p = points.at[i];
        if (swapped) {
            out.addContactPoint(-p.normalOnB, p.onB + p.normalOnB * p.depth, p.depth);
        } else {
            out.addContactPoint(p.normalOnB, p.onB, p.depth);
        }
    }
    return true;
}

}  // namespace engine::physics_detail
