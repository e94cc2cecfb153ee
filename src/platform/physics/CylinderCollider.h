#pragma once
// Scene type "CylinderCollider", the coin: fields of Collider plus "radius" (default 0.5),
// "height" (default 1), "direction" (0 x, 1 y, 2 z; default 1: a coin lying flat) and
// "margin" (Bullet's collision margin, inside the shape; default 0.04, see the physics notes:
// Bullet would otherwise shrink it to a tenth of the half height, and thin coins then sink).
#include "platform/physics/Collider.h"

namespace engine {

class CylinderCollider : public ComponentT<CylinderCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "CylinderCollider";
    static constexpr float kDefaultMargin = 0.04f;

    float Radius() const { return m_Radius; }
    void SetRadius(float radius);
    float Height() const { return m_Height; }
    void SetHeight(float height);
    int Direction() const { return m_Direction; }
    void SetDirection(int axis);
    float Margin() const { return m_Margin; }
    void SetMargin(float margin);

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;
    void Fields(FieldVisitor& v) override;

private:
    float m_Radius = 0.5f;
    float m_Height = 1.0f;
    int m_Direction = 1;
    float m_Margin = kDefaultMargin;
};

}  // namespace engine
