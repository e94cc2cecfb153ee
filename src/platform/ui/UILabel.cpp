/*
 * Keeps a label's derived values in step with its text, colour, size and box. The setters here
 * store their input, with bad numbers replaced, and call Refresh, which rebuilds the colour runs
 * and the estimate and then has Fit work out the shown text and size. Fields exposes the raw
 * members, so Awake passes the loaded numbers through the same setters.
 */
#include "platform/ui/UILabel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/ui/TextMeasure.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UILabel);

void UILabel::Fields(FieldVisitor& v) {
    v.Field("text", m_Text);
    v.Field("color", m_Color);
    v.Field("characterSize", m_CharacterSize);
    v.Field("maxWidth", m_MaxWidth);
    v.Field("alignment", m_AlignmentName);
    v.Field("box", m_Box);
    v.Field("minScale", m_MinScale);
    v.Field("shadow", m_Shadow);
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
    SetMinScale(m_MinScale);
    SetBox(m_Box);
}

void UILabel::SetBox(const glm::vec2& box) {
    const bool ok = std::isfinite(box.x) && std::isfinite(box.y) && box.x > 0.0f && box.y > 0.0f;
    // One bad side drops the whole box, which lets the rest of the class test m_Box.x alone.
    m_Box = ok ? box : glm::vec2(0.0f);
    Refresh();
}

void UILabel::SetMinScale(float scale) {
    // The upper limit of 1 keeps the fit from enlarging text, the lower one keeps it from
    // shrinking to nothing.
    m_MinScale = std::isfinite(scale) ? std::clamp(scale, 0.1f, 1.0f) : 0.6f;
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
    Fit();
}

void UILabel::Fit() {
    m_FitsWhole = true;
    m_ShownSize = m_CharacterSize;
    m_ShownMaxWidth = m_MaxWidth;
    if (!(m_Box.x > 0.0f) || m_Text.empty() || !(m_CharacterSize > 0.0f)) {
        m_ShownText = m_Text;
        m_ShownExtent =
            m_Box.x > 0.0f ? MeasureText(m_Text, m_CharacterSize, m_MaxWidth) : m_Extent;
        return;
    }
    m_ShownText = m_Text;
    const float wrap = m_MaxWidth > 0.0f ? std::min(m_MaxWidth, m_Box.x) : 0.0f;
    const auto fits = [&](const TextExtent& e) {
        // The 0.1% slack keeps rounding from rejecting a size computed to match the box exactly.
        return e.width <= m_Box.x * 1.001f && e.height <= m_Box.y * 1.001f;
    };
    // Shrink: straight to the size the measure says fits, then in small steps for rounding.
    const float least = m_CharacterSize * m_MinScale;
    float size = m_CharacterSize;
    TextExtent e = MeasureText(m_Text, size, wrap);
    for (int i = 0; i < 12 && !fits(e) && size > least; ++i) {
        const float ratio = std::min(e.width > 0.0f ? m_Box.x / e.width : 1.0f,
                                     e.height > 0.0f ? m_Box.y / e.height : 1.0f);
        // The 0.97 forces progress when the ratio alone would barely move. Unwrapped text 10 wide
        // in a box 5 wide asks for half its size; with minScale 0.6 it stops at 0.6 and goes on to
        // wrapping.
        size = std::max(least, std::min(size * 0.97f, size * ratio));
        e = MeasureText(m_Text, size, wrap);
    }
    m_ShownSize = size;
    if (!fits(e)) {
        // Wrap inside the box at the least size.
        m_ShownMaxWidth = m_Box.x;
        e = MeasureText(m_Text, size, m_Box.x);
    }
    if (!fits(e)) {
        // Ellipsis: the plain text, cut at a code point until it fits with "..." after it.
        m_FitsWhole = false;
        // Colour codes go first so that a cut cannot split one.
        std::string plain = StripColorCodes(m_Text);
        // Each pass removes at least one byte, so the loop ends; if no prefix fits, the ellipsis
        // is left alone.
        while (!plain.empty()) {
            size_t cut = plain.size() - 1;
            // UTF-8 continuation bytes have the form 10xxxxxx. Stepping back to the lead byte
            // removes a character whole, such as both bytes of C3 A9.
            while (cut > 0 && (static_cast<unsigned char>(plain[cut]) & 0xC0) == 0x80) {
                --cut;
            }
            plain.resize(cut);
            while (!plain.empty() && plain.back() == ' ') {
                plain.pop_back();
            }
            m_ShownText = plain + "\u2026";
            e = MeasureText(m_ShownText, size, m_Box.x);
            if (fits(e)) {
                break;
            }
        }
    }
    m_ShownExtent = e;
}

}  // namespace engine
