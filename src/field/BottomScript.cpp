/*
 * Turns the field floor icy and back by swapping its collider's friction material and its
 * renderer's main texture. Awake records the normal pair and loads the ice friction, MakeIce puts
 * the icy pair on, and MakeDef puts the recorded pair back, so Awake has to run before either.
 * MakeIce also starts the ice icon; nothing in this code counts the time itself.
 */
#include "field/BottomScript.h"

#include <cstdio>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "ui/ItemIconScript.h"

ENGINE_REGISTER_COMPONENT(BottomScript);

using engine::Collider;
using engine::Material;
using engine::MeshRenderer;

void BottomScript::Fields(engine::FieldVisitor& v) {
    v.Field("m_itemtimescript", m_itemtimescript);
}

void BottomScript::Awake() {
    if (Collider* c = GetGameObject()->GetComponent<Collider>()) {
        m_pm_def = c->SharedMaterial();
    }
    m_pm_ice = engine::PhysicMaterial::Load(icematerial);
    if (!m_pm_ice) {
        std::fprintf(stderr, "BottomScript: no ice friction material; ice keeps the floor's\n");
        // Falling back to the normal friction lets MakeIce run unchanged: the texture still turns
        // icy while the grip stays the same.
        m_pm_ice = m_pm_def;
    }
    if (MeshRenderer* r = GetGameObject()->GetComponent<MeshRenderer>()) {
        if (const auto& m = r->SharedMaterial()) {
            m_tex_def = m->GetTexture(Material::kMainTex);
        }
    }
    if (ItemIconScript* icon = Icon()) {
        icon->SetItem(eGameItem::Ice);
    } else {
        std::fprintf(stderr, "BottomScript: no ice icon set; the ice will not time out\n");
    }
}

void BottomScript::Start() {
    SetEnabled(false);
}

ItemIconScript* BottomScript::Icon() const {
    engine::GameObject* obj = m_itemtimescript.Get();
    return obj ? obj->GetComponent<ItemIconScript>() : nullptr;
}

void BottomScript::MakeIce() {
    // The icon is started before the m_bIce test, so a second ice item during the ice calls
    // GoStart again without repeating the swap.
    if (ItemIconScript* icon = Icon()) {
        icon->GoStart();
    }
    if (m_bIce) {
        return;
    }
    m_bIce = true;
    if (Collider* c = GetGameObject()->GetComponent<Collider>()) {
        c->SetSharedMaterial(m_pm_ice);
    }
    if (!m_tex_ice) {
        m_tex_ice = engine::Texture::Load(icetexture);
    }
    SetMainTexture(m_tex_ice);
}

void BottomScript::SetMainTexture(const std::shared_ptr<const engine::Texture>& texture) {
    if (MeshRenderer* r = GetGameObject()->GetComponent<MeshRenderer>()) {
        if (const auto& m = r->GetMaterial()) {
            m->SetTexture(Material::kMainTex, texture);
        }
    }
}

void BottomScript::MakeDef() {
    if (Collider* c = GetGameObject()->GetComponent<Collider>()) {
        c->SetSharedMaterial(m_pm_def);
    }
    SetMainTexture(m_tex_def);
    m_bIce = false;
}
