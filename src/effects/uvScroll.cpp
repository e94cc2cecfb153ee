/*
 * Start takes the renderer's material and its current texture offset; Update adds to that offset
 * and writes it back. SetRailScroll works apart from any instance: it looks up the rail's scroller
 * in the active scene and enables or disables it.
 */
#include "effects/uvScroll.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(uvScroll);

void uvScroll::Start() {
    if (auto* r = GetGameObject()->GetComponent<engine::MeshRenderer>()) {
        m_srcmaterial = r->GetMaterial();
    }
    if (m_srcmaterial) {
        uvVec = m_srcmaterial->GetTextureOffset();
    }
}

void uvScroll::Update() {
    // Half a second takes x from 0 to -0.065.
    uvVec.x += engine::Time::DeltaTime() * scrollSpeed;
    if (m_srcmaterial) {
        m_srcmaterial->SetTextureOffset(engine::Material::kMainTex, uvVec);
    }
}

bool uvScroll::SetRailScroll(bool on) {
    engine::GameObject* rail = engine::SceneManager::Get().ActiveScene().FindByPath(railpath, true);
    uvScroll* scroll = rail ? rail->GetComponent<uvScroll>() : nullptr;
    if (scroll) {
        scroll->SetEnabled(on);
    }
    return scroll != nullptr;
}
