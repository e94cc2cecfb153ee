#pragma once
// Scene type "MeshCollider": the convex hull of a built-in primitive mesh, scaled with the
// object. Fields of Collider plus "mesh": "box" | "cylinder" | "cone" | "sphere" | "capsule" |
// "quad" (unit sizes in ShapeDesc.h). An unknown mesh name is reported and gives a box.
#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider : public ComponentT<MeshCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "MeshCollider";

    PrimitiveMesh Mesh() const { return m_Mesh; }
    void SetMesh(PrimitiveMesh mesh);

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;
    void Fields(FieldVisitor& v) override;

private:
    PrimitiveMesh m_Mesh = PrimitiveMesh::Box;
    std::string m_MeshName = "box";
};

}  // namespace engine
