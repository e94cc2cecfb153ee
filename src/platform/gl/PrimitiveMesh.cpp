/*
 * Generates the vertices and indices of the built-in shapes and maps shapes to and from their
 * names. BuildPrimitive limits the segment count and hands an empty mesh to the builder for the
 * shape. Builders append through Add, which returns the new vertex's index, and join those indices
 * with Triangle and Quad; one that computes indices itself first notes where its own vertices
 * start, so several parts can share a mesh. Triangles run counter-clockwise seen from outside, and
 * a change to vertex order or axes has to preserve that for culling to work.
 */
#include "platform/gl/PrimitiveMesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Normals may come in at any length except zero, as they are normalized here.
uint32_t Add(MeshData& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back({p, glm::normalize(n), uv});
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

void Triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

// Quad a-b-c-d counter-clockwise seen from outside.
void Quad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    Triangle(m, a, b, c);
    Triangle(m, a, c, d);
}

// Each face gets four vertices of its own, 24 in all, because the three faces that meet at a
// corner need different normals there.
void BuildBox(MeshData& m) {
    // Each face: its normal and two in-plane axes u, v with u x v = normal.
    const glm::vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const glm::vec3 n = f[0], u = f[1], v = f[2];
        // The face's centre, half a unit from the origin, which makes a cube of edge 1.
        const glm::vec3 c = n * 0.5f;
        const uint32_t a = Add(m, c - u * 0.5f - v * 0.5f, n, {0, 0});
        const uint32_t b = Add(m, c + u * 0.5f - v * 0.5f, n, {1, 0});
        const uint32_t d = Add(m, c + u * 0.5f + v * 0.5f, n, {1, 1});
        const uint32_t e = Add(m, c - u * 0.5f + v * 0.5f, n, {0, 1});
        Quad(m, a, b, d, e);
    }
}

// A disc at height y facing up (+1) or down (-1), uv mapped across the disc.
void Disc(MeshData& m, float y, float radius, float facing, int segments) {
    const glm::vec3 n(0, facing, 0);
    const uint32_t centre = Add(m, {0, y, 0}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    // Adds segments + 1 rim points, the last on top of the first, so a + 1 below needs no
    // wrap-around.
    for (int i = 0; i <= segments; ++i) {
        const float a = kTau * static_cast<float>(i) / static_cast<float>(segments);
        const float x = std::cos(a), z = std::sin(a);
        Add(m, {x * radius, y, z * radius}, n, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
        const uint32_t a = first + static_cast<uint32_t>(i), b = a + 1;
        // Seen from above, increasing angle (x towards z) runs clockwise.
        facing > 0 ? Triangle(m, centre, b, a) : Triangle(m, centre, a, b);
    }
}

// Radius 0.5, with y from -1 to 1. The column at the seam is added twice, once with u = 0 and once
// with u = 1; a shared one would squeeze the whole texture backwards into the last segment.
void BuildCylinder(MeshData& m, int segments) {
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(segments);
        const float x = std::cos(kTau * t), z = std::sin(kTau * t);
        Add(m, {x * 0.5f, -1.0f, z * 0.5f}, {x, 0, z}, {t, 0});
        Add(m, {x * 0.5f, 1.0f, z * 0.5f}, {x, 0, z}, {t, 1});
    }
    for (int i = 0; i < segments; ++i) {
        // Vertices were added in bottom and top pairs, so the next column starts two further on.
        const uint32_t b0 = first + static_cast<uint32_t>(2 * i), t0 = b0 + 1;
        const uint32_t b1 = b0 + 2, t1 = b0 + 3;
        Quad(m, b0, t0, t1, b1);
    }
    // The caps bring their own rim vertices, since their normals point along y and the side's
    // point outwards.
    Disc(m, 1.0f, 0.5f, 1.0f, segments);
    Disc(m, -1.0f, 0.5f, -1.0f, segments);
}

// Rings of a sphere of the given radius, split at the equator by `stretch` (half the straight
// part of a capsule). rings must be even so the equator is a ring.
void BuildRoundBody(MeshData& m, float radius, float stretch, int segments, int rings) {
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    // Full height, used to spread v from 0 at the bottom to 1 at the top: a capsule with radius
    // 0.5 and stretch 0.5 is 2 high, so y = 1 gives v = 1.
    const float height = 2.0f * (radius + stretch);
    int rows = 0;
    for (int r = 0; r <= rings; ++r) {
        const float phi = std::numbers::pi_v<float> * static_cast<float>(r) /
                          static_cast<float>(rings);  // 0 at the top
        const float ny = std::cos(phi), ring = std::sin(phi);
        // A capsule repeats the equator ring, once for each half.
        const int copies = (stretch > 0.0f && r == rings / 2) ? 2 : 1;
        for (int c = 0; c < copies; ++c) {
            // The upper half and the first equator ring move up, the rest down. For a stretch of
            // 0.5 the two equator rings lie at y = 0.5 and -0.5, and the band between them is the
            // straight side.
            const float offset = (r < rings / 2 || (r == rings / 2 && c == 0)) ? stretch : -stretch;
            const float y = ny * radius + offset;
            for (int i = 0; i <= segments; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(segments);
                const float x = std::cos(kTau * t) * ring, z = std::sin(kTau * t) * ring;
                // At the poles the normal must still be unit: use the axis.
                const glm::vec3 n = ring < 1e-6f ? glm::vec3(0, ny, 0) : glm::vec3(x, ny, z);
                Add(m, {x * radius, y, z * radius}, n, {t, 0.5f + y / height});
            }
            // Counts the rings really added: rings + 1 for a sphere, one more for a capsule.
            ++rows;
        }
    }
    const uint32_t stride = static_cast<uint32_t>(segments + 1);
    // At the poles a ring's points practically coincide, so one triangle of each quad there has
    // next to no area.
    for (int r = 0; r + 1 < rows; ++r) {
        for (int i = 0; i < segments; ++i) {
            const uint32_t a = first + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(i);
            const uint32_t b = a + stride;  // one row down
            // Row r is above row r+1; angle grows from x towards z.
            Quad(m, a, a + 1, b + 1, b);
        }
    }
}

void BuildCone(MeshData& m, int segments) {
    // Side: one apex vertex per segment so each face gets its own normal direction.
    const float slope = 0.5f;  // radius over height: normal = (cos, slope, sin) normalised
    for (int i = 0; i < segments; ++i) {
        const float t0 = static_cast<float>(i) / static_cast<float>(segments);
        const float t1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        // The apex takes its normal and u from the middle of the segment, halfway between its two
        // base corners.
        const float tm = (t0 + t1) * 0.5f;
        const glm::vec3 p0(std::cos(kTau * t0) * 0.5f, -0.5f, std::sin(kTau * t0) * 0.5f);
        const glm::vec3 p1(std::cos(kTau * t1) * 0.5f, -0.5f, std::sin(kTau * t1) * 0.5f);
        // At angle 0 the side climbs from (0.5, -0.5) to (0, 0.5), a direction of (-0.5, 1); its
        // dot product with the normal (1, 0.5) is zero, as it should be.
        const uint32_t a = Add(m, p0, {std::cos(kTau * t0), slope, std::sin(kTau * t0)}, {t0, 0});
        const uint32_t b = Add(m, p1, {std::cos(kTau * t1), slope, std::sin(kTau * t1)}, {t1, 0});
        const uint32_t apex =
            Add(m, {0, 0.5f, 0}, {std::cos(kTau * tm), slope, std::sin(kTau * tm)}, {tm, 1});
        Triangle(m, a, apex, b);
    }
    Disc(m, -0.5f, 0.5f, -1.0f, segments);
}

// One-sided, facing -z, so a viewer looking along +z sees it. The corners go up the left edge
// first because x runs the other way round when seen from that side.
void BuildQuad(MeshData& m) {
    const glm::vec3 n(0, 0, -1);
    const uint32_t a = Add(m, {-0.5f, -0.5f, 0}, n, {0, 0});
    const uint32_t b = Add(m, {-0.5f, 0.5f, 0}, n, {0, 1});
    const uint32_t c = Add(m, {0.5f, 0.5f, 0}, n, {1, 1});
    const uint32_t d = Add(m, {0.5f, -0.5f, 0}, n, {1, 0});
    Quad(m, a, b, c, d);
}

}  // namespace

MeshData BuildPrimitive(PrimitiveShape shape, int segments) {
    // Fewer than three segments would enclose no area. Box and quad ignore the count.
    segments = std::max(3, segments);
    // Clearing the lowest bit makes the count even, which BuildRoundBody needs for a ring at the
    // equator: 20 segments give 11, then 10; 3 segments give 2.
    const int rings = std::max(2, (segments / 2 + 1) & ~1);
    MeshData m;
    switch (shape) {
        case PrimitiveShape::Box:
            BuildBox(m);
            break;
        case PrimitiveShape::Cylinder:
            BuildCylinder(m, segments);
            break;
        case PrimitiveShape::Sphere:
            BuildRoundBody(m, 0.5f, 0.0f, segments, rings);
            break;
        case PrimitiveShape::Capsule:
            BuildRoundBody(m, 0.5f, 0.5f, segments, rings);
            break;
        case PrimitiveShape::Cone:
            BuildCone(m, segments);
            break;
        case PrimitiveShape::Quad:
            BuildQuad(m);
            break;
    }
    return m;
}

// Matches exact lower-case names. "cube" is accepted as a second name for the box, which
// PrimitiveName gives back as "box". A new shape has to join the list below as well as
// PrimitiveName to be found.
std::optional<PrimitiveShape> PrimitiveFromName(std::string_view name) {
    if (name == "box" || name == "cube") {
        return PrimitiveShape::Box;
    }
    for (PrimitiveShape s : {PrimitiveShape::Cylinder, PrimitiveShape::Sphere,
                             PrimitiveShape::Capsule, PrimitiveShape::Cone, PrimitiveShape::Quad}) {
        if (name == PrimitiveName(s)) {
            return s;
        }
    }
    return std::nullopt;
}

// The views refer to string literals, so they stay valid for the whole run.
std::string_view PrimitiveName(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return "box";
        case PrimitiveShape::Cylinder:
            return "cylinder";
        case PrimitiveShape::Sphere:
            return "sphere";
        case PrimitiveShape::Capsule:
            return "capsule";
        case PrimitiveShape::Cone:
            return "cone";
        case PrimitiveShape::Quad:
            return "quad";
    }
    // Reached only by a value that matches none of the cases.
    return "box";
}

}  // namespace engine
