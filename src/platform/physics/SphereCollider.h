#pragma once
// Scene type "SphereCollider": fields of Collider plus "radius" (local units, default 0.5).
// Under a non-uniform scale the largest axis scales the radius.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentT<SphereCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "SphereCollider";

    float Radius() const { return m_Radius; }
    void SetRadius(float radius);

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;
    void Fields(FieldVisitor& v) override;

private:
    float m_Radius = 0.5f;
};

}  // namespace engine
