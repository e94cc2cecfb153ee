#pragma once
// Scene type "CapsuleCollider": fields of Collider plus "radius" (default 0.5), "height"
// (end to end, caps included; default 2) and "direction" (0 x, 1 y, 2 z; default 1).
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public ComponentT<CapsuleCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "CapsuleCollider";

    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    int Direction() const { return m_Direction; }
    void SetDirection(int axis);

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;
    void Fields(FieldVisitor& v) override;

private:
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
};

}  // namespace engine
