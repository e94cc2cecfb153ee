#include "platform/ui/UIControl.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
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
}

bool UIControl::IsInteractable() const {
    return m_Enabled && !IsDestroyed() && GetGameObject() && GetGameObject()->ActiveInHierarchy();
}

GameObject* UIControl::Target() const {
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
