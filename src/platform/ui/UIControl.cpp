/*
 * Makes an object clickable and turns a click into a named message. Awake gives the object the
 * layer and collider a pointer ray needs. Click checks IsInteractable, lets the subclass react
 * through OnClick, then sends the method to whatever Target resolves to at that moment.
 */
#include "platform/ui/UIControl.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/UISprite.h"

namespace engine {

void UIControl::Fields(FieldVisitor& v) {
    v.Field("target", m_Target);
    v.Field("method", m_Method);
    v.Field("enabled", m_Enabled);
    v.Field("colliderSize", m_ColliderSize);
}

void UIControl::Awake() {
    GameObject* self = GetGameObject();
    if (self->Layer() == 0) {
        self->SetLayer(kUILayer);
    }
    if (!self->GetComponent<Collider>()) {
        glm::vec3 size = m_ColliderSize;
        // The negated test makes NaN count as unset. One bad side discards the whole size: without
        // a sprite [4, 0, 5] becomes [1, 1, 1], while [4, 2, 0] only gets depth 1.
        if (!(size.x > 0.0f && size.y > 0.0f)) {
            const UISprite* sprite = self->GetComponent<UISprite>();
            size = sprite && sprite->Size().x > 0.0f && sprite->Size().y > 0.0f
                       ? glm::vec3(sprite->Size(), 1.0f)
                       : glm::vec3(1.0f);
        }
        size.z = size.z > 0.0f ? size.z : 1.0f;
        // A trigger: rays find it, and a UI laid out near the field pushes no coin.
        auto* box = self->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
    }
}

bool UIControl::IsInteractable() const {
    return m_Enabled && !IsDestroyed() && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

GameObject* UIControl::Target() const {
    // Only a target with neither path nor handle means the widget itself; a set one that no longer
    // resolves must not redirect the message here.
    return m_Target.path.empty() && m_Target.target.IsNull() ? GetGameObject() : m_Target.Get();
}

void UIControl::SetTarget(GameObject* target, std::string method) {
    m_Target.target = target;
    m_Target.path = target ? target->Path() : std::string();
    m_Method = std::move(method);
}

bool UIControl::Click() {
    if (!IsInteractable()) {
        return false;
    }
    OnClick();
    if (!m_Method.empty()) {
        SendMessage(Target(), m_Method);
    }
    return true;
}

}  // namespace engine
