#include "platform/ui/UILabel.h"

#include <cmath>
#include <cstdio>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UILabel);

void UILabel::Fields(FieldVisitor& v) {
    v.Field("text", m_Text);
    v.Field("color", m_Color);
    v.Field("characterSize", m_CharacterSize);
    v.Field("maxWidth", m_MaxWidth);
    v.Field("alignment", m_AlignmentName);
    v.Field("outline", m_Outline);
}

void UILabel::Awake() {
    if (m_AlignmentName == "left") {
        m_Alignment = TextAlignment::Left;
    } else if (m_AlignmentName == "right") {
        m_Alignment = TextAlignment::Right;
    } else {
        if (m_AlignmentName != "center") {
            std::fprintf(stderr, "ui: label %s: unknown alignment \"%s\"; centring it\n",
                         GetGameObject()->Path().c_str(), m_AlignmentName.c_str());
        }
        m_Alignment = TextAlignment::Center;
    }
    SetCharacterSize(m_CharacterSize);
    SetMaxWidth(m_MaxWidth);
    Refresh();
}

void UILabel::SetText(std::string text) {
    m_Text = std::move(text);
    Refresh();
}

void UILabel::SetColor(const glm::vec4& color) {
    m_Color = color;
    Refresh();
}

void UILabel::SetCharacterSize(float size) {
    m_CharacterSize = std::isfinite(size) && size > 0.0f ? size : 0.0f;
    Refresh();
}

void UILabel::SetMaxWidth(float width) {
    m_MaxWidth = std::isfinite(width) && width > 0.0f ? width : 0.0f;
    Refresh();
}

void UILabel::Refresh() {
    m_Runs = ParseColorRuns(m_Text, m_Color);
    m_Extent = EstimateText(m_Text, m_CharacterSize, m_MaxWidth);
}

}  // namespace engine
