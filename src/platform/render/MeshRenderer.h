#pragma once
// Draws a built-in mesh of its object with a material.
//
// Scene fields: "mesh" (box, cylinder, sphere, capsule, cone, quad, or empty for none),
// "material" (material path, see Material.h), "enabled" (bool, true).
//
// What callers may rely on:
// - SharedMaterial is the material as loaded, shared with every renderer that names it.
// - GetMaterial makes an instance of this renderer's own on first use and returns it from then
//   on (SharedMaterial then returns it too); changing it changes nothing else. A copy made by
//   Instantiate starts on the original's current material and makes its own instance when asked.
// - The colour (Colorable) reads the current material and writes the instance.
// Main thread only.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Colorable.h"
#include "platform/render/Material.h"

namespace engine {

class MeshRenderer : public ComponentT<MeshRenderer>, public Colorable {
public:
    static constexpr std::string_view kTypeName = "MeshRenderer";

    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    bool IsEnabled() const { return m_Enabled; }
    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    // Enabled and on an active object.
    bool IsVisible() const;
    const std::string& Mesh() const { return m_Mesh; }

    const std::shared_ptr<Material>& SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own instance (made on first use).
    const std::shared_ptr<Material>& GetMaterial();
    void SetMaterial(std::shared_ptr<Material> material);
    bool HasInstanceMaterial() const { return m_IsInstance; }

    glm::vec4 GetColor() const override;
    void SetColor(const glm::vec4& color) override;

private:
    void LoadMaterial() const;

    std::string m_Mesh;
    std::string m_MaterialPath;
    bool m_Enabled = true;
    mutable std::shared_ptr<Material> m_Material;
    mutable bool m_Loaded = false;
    bool m_IsInstance = false;
};

}  // namespace engine
