#pragma once
// Draws a built-in mesh or a model's mesh of its object with a material.
//
// Scene fields: "mesh" (box, cylinder, sphere, capsule, cone, quad, a model's node as
// "models/animals#Panda", or empty for none), "material" (material path, see Material.h; left
// empty, a model's mesh draws with the model's own material), "enabled" (bool, true).
// A model mesh that cannot be had (missing or broken file, no such node) is reported once and
// a box stands in for it, so the object stays visible where it should be.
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
#include "platform/render/Model.h"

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
    // The model mesh "mesh" names; nullptr for a built-in mesh or a stand-in.
    const ModelMesh* GetModelMesh() const;
    // A model mesh was named and could not be had: a box draws in its place.
    bool IsStandIn() const;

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
    void ResolveModel() const;

    std::string m_Mesh;
    std::string m_MaterialPath;
    bool m_Enabled = true;
    mutable std::shared_ptr<Material> m_Material;
    mutable bool m_Loaded = false;
    bool m_IsInstance = false;
    mutable bool m_Resolved = false;
    mutable std::shared_ptr<const Model> m_Model;  // keeps m_ModelMesh alive
    mutable const ModelMesh* m_ModelMesh = nullptr;
    mutable bool m_StandIn = false;
};

}  // namespace engine
