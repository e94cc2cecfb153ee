/*
 * Passes both loaded and newly set values through SetValue, which limits them and rescales the
 * fill's x, leaving its y and z alone.
 */
#include "platform/ui/UIProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIProgressBar);

void UIProgressBar::Fields(FieldVisitor& v) {
    v.Field("value", m_Value);
    v.Field("fill", m_Fill);
}

void UIProgressBar::Awake() {
    GameObject* fill = m_Fill.Get();
    // Measured once, because Show overwrites this scale: a full scale of 2 at value 0.25 would
    // read back as 0.5.
    if (fill && !m_Measured) {
        m_FullScale = fill->GetTransform().LocalScale().x;
    }
    m_Measured = true;
    SetValue(m_Value);
}

void UIProgressBar::SetValue(float value) {
    // NaN is tested apart because std::clamp does not catch it.
    m_Value = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    Show();
}

void UIProgressBar::Show() {
    if (GameObject* fill = m_Fill.Get()) {
        glm::vec3 s = fill->GetTransform().LocalScale();
        s.x = m_FullScale * m_Value;
        fill->GetTransform().SetLocalScale(s);
    }
}

}  // namespace engine
