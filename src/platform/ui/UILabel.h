#pragma once
// A text label of the UI: text with inline colour codes, a colour, a character size and an
// optional maximum width. Drawing comes with the screen; headless it keeps the runs and an
// estimated size (see TextLayout.h).
//
// Scene fields: "text" (string), "color" (RGBA, white), "characterSize" (height of a line in
// local units, 1), "maxWidth" (wrap width in local units; 0 never wraps), "alignment" ("left",
// "center" or "right", "center"), "outline" (bool, false: a dark edge around the glyphs so the
// text reads over a busy picture), "box" (width and height in local units the text must stay
// inside; [0, 0]: no box), "minScale" (the least fraction of characterSize the box may shrink
// the text to, 0.6), "shadow" (RGBA of a drop shadow under the glyphs, so text over the busy
// field reads; alpha 0: none).
//
// The fit rule of a label with a box, measured by MeasureText (the real font where the
// backend installed it): the text shrinks until it fits, down to minScale; still too wide it
// wraps at that size; still too tall, its last line ends in an ellipsis. The Shown* values are
// what is drawn; the content's characterSize and text stay as they were set.
//
// Runs, size and plain text follow every change of text, colour, size and box at once.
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
    const glm::vec2& Box() const { return m_Box; }
    void SetBox(const glm::vec2& box);
    const glm::vec4& Shadow() const { return m_Shadow; }
    float MinScale() const { return m_MinScale; }
    void SetMinScale(float scale);

    // What is drawn after the fit rule (without a box: text, size and wrap width as set).
    const std::string& ShownText() const { return m_Box.x > 0.0f ? m_ShownText : m_Text; }
    float ShownCharacterSize() const { return m_ShownSize; }
    float ShownMaxWidth() const { return m_ShownMaxWidth; }
    // The shown text's size by the current measure.
    const TextExtent& ShownExtent() const { return m_ShownExtent; }
    // False when even the smallest wrapped text needed an ellipsis.
    bool FitsWhole() const { return m_FitsWhole; }
    // Runs the fit rule again (after the measure changed).
    void Refit() { Refresh(); }
    bool Outline() const { return m_Outline; }
    void SetOutline(bool outline) { m_Outline = outline; }

    const std::vector<TextRun>& Runs() const { return m_Runs; }
    // The text as shown: colour codes removed.
    std::string PlainText() const { return StripColorCodes(m_Text); }
    const TextExtent& EstimatedSize() const { return m_Extent; }

private:
    void Refresh();
    void Fit();

    std::string m_Text;
    glm::vec4 m_Color{1.0f};
    float m_CharacterSize = 1.0f;
    float m_MaxWidth = 0.0f;
    std::string m_AlignmentName = "center";
    TextAlignment m_Alignment = TextAlignment::Center;
    bool m_Outline = false;
    std::vector<TextRun> m_Runs;
    TextExtent m_Extent;
    glm::vec2 m_Box{0.0f};
    float m_MinScale = 0.6f;
    glm::vec4 m_Shadow{0.0f};
    std::string m_ShownText;
    float m_ShownSize = 1.0f;
    float m_ShownMaxWidth = 0.0f;
    TextExtent m_ShownExtent;
    bool m_FitsWhole = true;
};

}  // namespace engine
