#pragma once
// Geometry of the built-in meshes that scenes compose, in the sizes content is written for:
//   box       1 x 1 x 1, centred
//   cylinder  radius 0.5, height 2 along y, centred (a coin is one scaled flat)
//   sphere    radius 0.5
//   capsule   radius 0.5, height 2 along y, centred
//   cone      base radius 0.5 at y = -0.5, apex at y = +0.5
//   quad      1 x 1 in the xy plane, facing -z (towards a camera that looks along +z), uv
//             (0,0) at (-0.5,-0.5)
// The world is left-handed as content is written (x right, y up, z forward), so the renderer
// mirrors z on the way to GL. Triangles are ordered so that the right-handed cross product
// (b - a) x (c - a) points out of the shape; after the mirror they wind clockwise on screen.
// Normals are unit length; uv spans 0..1.
// Pure data, any thread.
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class PrimitiveShape { Box, Cylinder, Sphere, Capsule, Cone, Quad };

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    size_t TriangleCount() const { return indices.size() / 3; }
};

// segments: around the y axis for round shapes (at least 3; rings follow from it).
MeshData BuildPrimitive(PrimitiveShape shape, int segments = 24);

// "box" (or "cube"), "cylinder", "sphere", "capsule", "cone", "quad"; case-sensitive.
std::optional<PrimitiveShape> PrimitiveFromName(std::string_view name);
std::string_view PrimitiveName(PrimitiveShape shape);

}  // namespace engine
