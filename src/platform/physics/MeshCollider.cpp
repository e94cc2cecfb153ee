/*
 * Describes a built-in primitive as a convex hull, and maps between the mesh enum Describe uses
 * and the name the field visitor sees.
 */
#include "platform/physics/MeshCollider.h"

#include <cstdio>
#include <utility>

#include "platform/core/ComponentFactory.h"

namespace engine {
namespace {

constexpr std::pair<const char*, PrimitiveMesh> kMeshes[] = {
    {"box", PrimitiveMesh::Box},         {"cylinder", PrimitiveMesh::Cylinder},
    {"cone", PrimitiveMesh::Cone},       {"sphere", PrimitiveMesh::Sphere},
    {"capsule", PrimitiveMesh::Capsule}, {"quad", PrimitiveMesh::Quad},
};

}  // namespace

ENGINE_REGISTER_COMPONENT(MeshCollider);

void MeshCollider::SetMesh(PrimitiveMesh mesh) {
    if (mesh != m_Mesh) {
        m_Mesh = mesh;
        ShapeChanged();
    }
}

ShapeDesc MeshCollider::Describe(const glm::vec3& lossyScale) const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::ConvexHull;
    d.mesh = m_Mesh;
    // Carries the object's scale, made positive so that mirroring doesn't give negative extents.
    d.halfExtents = glm::abs(lossyScale);
    d.margin = 0.01f;
    return d;
}

void MeshCollider::Fields(FieldVisitor& v) {
    Collider::Fields(v);
    // SetMesh leaves m_MeshName alone, so the name is brought in line with m_Mesh before the
    // visitor gets it.
    for (const auto& [name, mesh] : kMeshes) {
        if (mesh == m_Mesh) {
            m_MeshName = name;
        }
    }
    // Tells whether the visitor changed the name; if not, the mesh stays and ShapeChanged isn't
    // called.
    const std::string before = m_MeshName;
    v.Field("mesh", m_MeshName);
    if (m_MeshName == before) {
        return;
    }
    for (const auto& [name, mesh] : kMeshes) {
        if (m_MeshName == name) {
            SetMesh(mesh);
            return;
        }
    }
    std::fprintf(stderr, "physics: MeshCollider mesh '%s' is not a built-in primitive; box used\n",
                 m_MeshName.c_str());
    // After an unknown name such as "cube", m_MeshName keeps it until the next Fields call sets it
    // to "box".
    SetMesh(PrimitiveMesh::Box);
}

}  // namespace engine
