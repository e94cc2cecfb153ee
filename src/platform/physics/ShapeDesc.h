#pragma once
// A collider's shape in world units, as the physics world builds it: colliders describe
// themselves, the world turns descriptions into (shared) Bullet shapes.
#include <glm/glm.hpp>

namespace engine {

// Built-in primitive meshes a convex hull can be taken of. Unit sizes as the content uses them:
// box 1 x 1 x 1; cylinder radius 0.5, height 2 along y; cone radius 0.5 at y = 0, apex at
// y = 1; sphere radius 0.5; capsule radius 0.5, height 2 along y; quad 1 x 1 in the xy plane.
enum class PrimitiveMesh { Box, Cylinder, Cone, Sphere, Capsule, Quad };

struct ShapeDesc {
    enum class Kind { Box, Sphere, Capsule, Cylinder, ConvexHull };
    Kind kind = Kind::Box;
    // Box and cylinder: half extents (the cylinder's radius on the two axes across `axis`).
    // Convex hull: the scale applied to the unit primitive.
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;                      // sphere, capsule
    float halfHeight = 0.5f;                  // capsule: half the distance between the cap centres
    int axis = 1;                             // capsule, cylinder: 0 x, 1 y, 2 z
    float margin = -1.0f;                     // collision margin; negative keeps Bullet's default
    PrimitiveMesh mesh = PrimitiveMesh::Box;  // convex hull
};

}  // namespace engine
