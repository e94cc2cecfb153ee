#pragma once
// A text label of the UI: text with inline colour codes, a colour, a character size and an
// optional maximum width. Drawing comes with the screen; headless it keeps the runs and an
// estimated size (see TextLayout.h).
//
// Scene fields: "text" (string), "color" (RGBA, white), "characterSize" (height of a line in
// local units, 1), "maxWidth" (wrap width in local units; 0 never wraps), "alignment" ("left",
// "center" or "right", "center"), "outline" (bool, false: a dark edge around the glyphs so the
// text reads over a busy picture).
//
// Runs, size and plain text follow every change of text, colour and size at once.
// Main thread only.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Colorable.h"
#include "platform/ui/TextLayout.h"

namespace engine {

enum class TextAlignment { Left, Center, Right };

class UILabel : public ComponentT<UILabel>, public Colorable {
public:
    static constexpr std::string_view kTypeName = "UILabel";

    void Fields(FieldVisitor& v) override;
    void Awake() override;

    const std::string& Text() const { return m_Text; }
    void SetText(std::string text);
    glm::vec4 GetColor() const override { return m_Color; }
    void SetColor(const glm::vec4& color) override;
    float CharacterSize() const { return m_CharacterSize; }
    void SetCharacterSize(float size);
    float MaxWidth() const { return m_MaxWidth; }
    void SetMaxWidth(float width);
    TextAlignment Alignment() const { return m_Alignment; }
    bool Outline() const { return m_Outline; }
    void SetOutline(bool outline) { m_Outline = outline; }

    const std::vector<TextRun>& Runs() const { return m_Runs; }
    // The text as shown: colour codes removed.
    std::string PlainText() const { return StripColorCodes(m_Text); }
    const TextExtent& EstimatedSize() const { return m_Extent; }

private:
    void Refresh();

    std::string m_Text;
    glm::vec4 m_Color{1.0f};
    float m_CharacterSize = 1.0f;
    float m_MaxWidth = 0.0f;
    std::string m_AlignmentName = "center";
    TextAlignment m_Alignment = TextAlignment::Center;
    bool m_Outline = false;
    std::vector<TextRun> m_Runs;
    TextExtent m_Extent;
};

}  // namespace engine
