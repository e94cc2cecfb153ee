#pragma once
// Text of labels: inline colour codes and a deterministic size estimate for layout.
//
// "[#" + six hex digits + "]" switches the colour of the text after it (the label's alpha is
// kept); anything else in brackets is plain text. So "[#ff0000]a[#ffffff]b" is a red "a" and
// a white "b". Runs keep the text's line breaks; empty runs are dropped.
//
// The estimate stands in for real glyph metrics until text is drawn: a narrow character
// advances half the character size, a wide one (CJK, Hangul, full-width forms) a whole one;
// a line is one character size high. With a maximum width, lines wrap at spaces (or anywhere
// between wide characters, or inside a word longer than the line). Pure functions.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
};

std::vector<TextRun> ParseColorRuns(std::string_view text, const glm::vec4& baseColor);
// The text with its colour codes removed.
std::string StripColorCodes(std::string_view text);

struct TextExtent {
    float width = 0.0f;
    float height = 0.0f;
    int lines = 0;
};
// Size of the text (codes removed) at a character size; maxWidth <= 0 never wraps.
TextExtent EstimateText(std::string_view text, float characterSize, float maxWidth);

}  // namespace engine
