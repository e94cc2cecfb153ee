/*
 * Checks the geometry and the names of the built-in primitive shapes on plain mesh data, without
 * drawing anything. One table of shapes with their expected bounds feeds both the parameterised
 * geometry test, which runs once per row, and the name round trip. A new shape therefore needs a
 * row here to be covered by either. The quad gets a further test of its own, because its facing
 * and uv layout matter to code that draws with it.
 */
#include "platform/gl/PrimitiveMesh.h"

#include <gtest/gtest.h>

#include <ostream>

#include <glm/gtc/epsilon.hpp>

using namespace engine;

namespace {

struct ShapeCase {
    PrimitiveShape shape;
    glm::vec3 min;
    glm::vec3 max;
};

// Keeps test names short in listings (the default prints the raw bytes).
void PrintTo(const ShapeCase& c, std::ostream* out) {
    *out << PrimitiveName(c.shape);
}

const ShapeCase kShapes[] = {
    {PrimitiveShape::Box, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Cylinder, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveShape::Sphere, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveShape::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveMeshTest, SizeNormalsAndWinding) {
    const ShapeCase& c = GetParam();
    const MeshData m = BuildPrimitive(c.shape, 16);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);

    // The bounds start inside out, so the first vertex replaces both and no shape has to contain
    // the origin.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        EXPECT_GE(v.uv.x, -1e-5f);
        EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
        EXPECT_GE(v.uv.y, -1e-5f);
        EXPECT_LE(v.uv.y, 1.0f + 1e-5f);
    }
    EXPECT_TRUE(glm::all(glm::epsilonEqual(lo, c.min, 1e-4f))) << PrimitiveName(c.shape);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(hi, c.max, 1e-4f))) << PrimitiveName(c.shape);

    // Counter-clockwise from outside: each face's winding normal agrees with its vertex
    // normals, and on these convex shapes points away from the centre.
    size_t faces = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& d = m.vertices[m.indices[i + 2]];
        // The cross product points to the side from which a, b, d run counter-clockwise, and its
        // length is twice the triangle's area.
        const glm::vec3 g = glm::cross(b.position - a.position, d.position - a.position);
        // A triangle without area has no usable direction, so the sign tests below would fail on
        // rounding noise.
        if (glm::length(g) < 1e-7f) {
            continue;  // a sliver at a pole
        }
        ++faces;
        const glm::vec3 n = a.normal + b.normal + d.normal;
        EXPECT_GT(glm::dot(g, n), 0.0f) << PrimitiveName(c.shape) << " triangle " << i / 3;
        // The quad lies in the plane z = 0 through the origin, so its face centres are at right
        // angles to g and the product would be 0, never greater.
        if (c.shape != PrimitiveShape::Quad) {
            const glm::vec3 centre = (a.position + b.position + d.position) / 3.0f;
            EXPECT_GT(glm::dot(g, centre), 0.0f) << PrimitiveName(c.shape) << " triangle " << i / 3;
        }
    }
    // Without this the winding test would pass on a mesh whose triangles were all skipped.
    EXPECT_GT(faces, 0u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveMeshTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) {
                             return std::string(PrimitiveName(info.param.shape));
                         });

TEST(PrimitiveMeshNames, RoundTripAndUnknown) {
    for (const ShapeCase& c : kShapes) {
        EXPECT_EQ(PrimitiveFromName(PrimitiveName(c.shape)), c.shape);
    }
    EXPECT_EQ(PrimitiveFromName("cube"), PrimitiveShape::Box);
    EXPECT_FALSE(PrimitiveFromName("teapot").has_value());
    EXPECT_FALSE(PrimitiveFromName("").has_value());
}

TEST(PrimitiveMeshNames, QuadFacesMinusZWithUvFromLowerLeft) {
    const MeshData m = BuildPrimitive(PrimitiveShape::Quad);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));
        // Sprites and text rely on this: uv (0,0) at the lower-left corner, u growing with x.
        EXPECT_EQ(v.uv, glm::vec2(v.position) + glm::vec2(0.5f));
    }
}

}  // namespace
