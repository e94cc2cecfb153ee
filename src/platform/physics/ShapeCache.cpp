/*
 * Turns shape descriptions into Bullet shapes and hands the same shape to every collider whose
 * description matches field for field. Get looks the description up in a map of weak pointers and
 * on a miss calls Make, which cleans the sizes with Size and takes a hull's points from
 * PrimitivePoints. The callers own the shapes and the map only observes them, so an entry can
 * outlast its shape until the next prune or the next request for the same key.
 */
#include "platform/physics/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::physics_detail {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kRingSegments = 16;

// The finite test has to come first, as std::max would let a NaN through. A size of -2 becomes 2;
// zero, NaN and infinity become kMinShapeSize.
float Size(float v) {
    return std::isfinite(v) ? std::max(std::abs(v), kMinShapeSize) : kMinShapeSize;
}

// Points lie 22.5 degrees apart, starting on +x and reaching +z at i = 4. The last one stops short
// of the full turn, so the first is not repeated.
void AddRing(std::vector<btVector3>& pts, float y, float radius) {
    for (int i = 0; i < kRingSegments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / kRingSegments;
        pts.emplace_back(radius * std::cos(a), y, radius * std::sin(a));
    }
}

// Points of the unit primitive (sizes in ShapeDesc.h).
std::vector<btVector3> PrimitivePoints(PrimitiveMesh mesh) {
    std::vector<btVector3> pts;
    switch (mesh) {
        case PrimitiveMesh::Box:
            // Each bit of i picks the sign of one axis: i = 5 (binary 101) gives (0.5, -0.5, 0.5).
            for (int i = 0; i < 8; ++i) {
                pts.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
            }
            break;
        case PrimitiveMesh::Quad:
            // The flat quad becomes a slab 0.01 thick before scaling, so that its hull has a
            // volume.
            for (int i = 0; i < 8; ++i) {
                pts.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f,
                                 i & 4 ? 0.005f : -0.005f);
            }
            break;
        case PrimitiveMesh::Cylinder:
            AddRing(pts, -1.0f, 0.5f);
            AddRing(pts, 1.0f, 0.5f);
            break;
        case PrimitiveMesh::Cone:
            AddRing(pts, 0.0f, 0.5f);
            pts.emplace_back(0.0f, 1.0f, 0.0f);
            break;
        case PrimitiveMesh::Sphere:
        case PrimitiveMesh::Capsule: {
            // A capsule is a sphere split at its equator, the halves moved 0.5 apart.
            const float half = mesh == PrimitiveMesh::Capsule ? 0.5f : 0.0f;
            // Rings run from pole to pole in steps of 22.5 degrees. j = 0 and j = 8 are left out
            // because their radius is zero: each pole is added once below instead of 16 times.
            for (int j = 1; j < 8; ++j) {
                const float phi = kPi * static_cast<float>(j) / 8.0f;
                const float r = 0.5f * std::sin(phi);
                if (j == 4) {
                    AddRing(pts, half, 0.5f);
                    AddRing(pts, -half, 0.5f);
                } else {
                    const float y = 0.5f * std::cos(phi);
                    // Rings above the equator move up and those below move down: for a capsule, j
                    // = 2 gives a radius of 0.354 at y = 0.354 + 0.5 = 0.854.
                    AddRing(pts, y + (j < 4 ? half : -half), r);
                }
            }
            pts.emplace_back(0.0f, 0.5f + half, 0.0f);
            pts.emplace_back(0.0f, -0.5f - half, 0.0f);
            break;
        }
    }
    return pts;
}

// The caller owns the result. Spheres and capsules return early and ignore d.margin, since in
// Bullet their radius serves as the margin.
btCollisionShape* Make(const ShapeDesc& d) {
    const btVector3 half(Size(d.halfExtents.x), Size(d.halfExtents.y), Size(d.halfExtents.z));
    btConvexInternalShape* shape = nullptr;
    switch (d.kind) {
        case ShapeDesc::Kind::Box:
            shape = new btBoxShape(half);
            break;
        case ShapeDesc::Kind::Sphere:
            return new btSphereShape(Size(d.radius));
        case ShapeDesc::Kind::Capsule: {
            const float r = Size(d.radius);
            // Bullet takes the full distance between the cap centres, hence the doubling.
            const float h = 2.0f * Size(d.halfHeight);
            if (d.axis == 0) {
                return new btCapsuleShapeX(r, h);
            }
            if (d.axis == 2) {
                return new btCapsuleShapeZ(r, h);
            }
            return new btCapsuleShape(r, h);
        }
        case ShapeDesc::Kind::Cylinder:
            if (d.axis == 0) {
                shape = new btCylinderShapeX(half);
            } else if (d.axis == 2) {
                shape = new btCylinderShapeZ(half);
            } else {
                shape = new btCylinderShape(half);
            }
            break;
        case ShapeDesc::Kind::ConvexHull: {
            auto* hull = new btConvexHullShape();
            for (const btVector3& p : PrimitivePoints(d.mesh)) {
                // Here half is a plain scale: a corner at 0.5 with scale 2 lands at 1. Passing
                // false puts off the bounding box, which is computed once after the loop.
                hull->addPoint(p * half, false);
            }
            hull->recalcLocalAabb();
            shape = hull;
            break;
        }
    }
    if (d.margin >= 0.0f && d.kind != ShapeDesc::Kind::ConvexHull) {
        // Box and cylinder keep their outer size; the margin rounds their edges from inside,
        // so it must stay below the smallest half extent.
        const float limit = 0.9f * std::min({half.x(), half.y(), half.z()});
        // With half extents (1, 0.05, 1) the limit is 0.045, so a margin of 0.1 is cut to that.
        shape->setMargin(std::min(d.margin, limit));
    } else if (d.margin >= 0.0f) {
        shape->setMargin(d.margin);  // a hull's margin lies outside its points
    }
    return shape;
}

}  // namespace

// The key holds the raw fields, including those the kind does not use, so two spheres that differ
// only in axis get separate shapes.
std::shared_ptr<btCollisionShape> ShapeCache::Get(const ShapeDesc& d) {
    const Key key{static_cast<int>(d.kind),
                  d.halfExtents.x,
                  d.halfExtents.y,
                  d.halfExtents.z,
                  d.radius,
                  d.halfHeight,
                  d.axis,
                  d.margin,
                  static_cast<int>(d.mesh)};
    // A new key gets an empty weak pointer, which fails to lock just as an expired one does, so
    // both cases go on to build.
    auto& slot = m_Shapes[key];
    if (auto shape = slot.lock()) {
        return shape;
    }
    std::shared_ptr<btCollisionShape> shape(Make(d));
    // This must come before the prune: a filled slot is not expired, so its entry survives.
    slot = shape;
    // Forget expired entries now and then, so sizes that came and went do not pile up.
    if (m_Shapes.size() > m_PruneAt) {
        std::erase_if(m_Shapes, [](const auto& e) { return e.second.expired(); });
        // With 100 entries left, the next prune waits until there are more than 264, which keeps
        // full sweeps rare.
        m_PruneAt = 2 * m_Shapes.size() + 64;
    }
    return shape;
}

}  // namespace engine::physics_detail
