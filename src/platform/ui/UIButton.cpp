/*
 * Routes a button's text to and from a UILabel that is looked up afresh on each call, so no label
 * pointer is kept between calls.
 */
#include "platform/ui/UIButton.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UILabel.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIButton);

void UIButton::Fields(FieldVisitor& v) {
    UIControl::Fields(v);
    v.Field("label", m_Label);
}

UILabel* UIButton::Label() const {
    // A named object that resolves decides alone: if it holds no UILabel, the children are not
    // searched.
    if (GameObject* g = m_Label.Get()) {
        return g->GetComponent<UILabel>();
    }
    return GetGameObject() ? GetGameObject()->GetComponentInChildren<UILabel>(true) : nullptr;
}

void UIButton::SetText(std::string text) {
    if (UILabel* l = Label()) {
        l->SetText(std::move(text));
    }
}

std::string UIButton::Text() const {
    const UILabel* l = Label();
    return l ? l->Text() : std::string();
}

}  // namespace engine
