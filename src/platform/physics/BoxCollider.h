#pragma once
// Scene type "BoxCollider": fields of Collider plus "size": [x, y, z] (local units, default
// 1 x 1 x 1), centred on "center".
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentT<BoxCollider, Collider> {
public:
    static constexpr std::string_view kTypeName = "BoxCollider";

    const glm::vec3& Size() const { return m_Size; }
    void SetSize(const glm::vec3& size);

    ShapeDesc Describe(const glm::vec3& lossyScale) const override;
    void Fields(FieldVisitor& v) override;

private:
    glm::vec3 m_Size{1.0f};
};

}  // namespace engine
