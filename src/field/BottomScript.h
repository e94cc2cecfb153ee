#pragma once
// The field floor ("/house/bottom", a collider and a renderer): the ice item swaps its friction
// material and its main texture for icy ones until the ice icon's time is up.
//
// Scene field: "m_itemtimescript" (path of the ice icon). Main thread only. The icy texture
// "house/ice" is loaded on first use and kept.
#include <memory>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/ObjectRef.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Texture.h"

class ItemIconScript;

class BottomScript : public engine::ComponentT<BottomScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "BottomScript";
    static constexpr std::string_view icematerial = "material/pm_bottom_ice";
    static constexpr std::string_view icetexture = "house/ice";

    std::shared_ptr<const engine::PhysicMaterial> m_pm_def;
    std::shared_ptr<const engine::PhysicMaterial> m_pm_ice;
    std::shared_ptr<const engine::Texture> m_tex_def;
    std::shared_ptr<const engine::Texture> m_tex_ice;
    engine::ObjectRef m_itemtimescript;
    bool m_bIce = false;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Start() override;

    void MakeIce();
    void MakeDef();

    ItemIconScript* Icon() const;

private:
    void SetMainTexture(const std::shared_ptr<const engine::Texture>& texture);
};
