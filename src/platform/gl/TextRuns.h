#pragma once
// Label text as the rasterizer sees it: lines of runs, each run one colour and one font. Colour
// codes are the UI kit's (ParseColorRuns); '\n' ends a line. Hangul, kana, CJK ideographs and
// full-width forms take the CJK font, everything else the Latin one. Invalid UTF-8 bytes become
// U+FFFD. Pure, any thread.
#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class FontFace { Latin, Cjk };

struct GlyphRun {
    std::string text;  // UTF-8, no '\n'
    glm::vec3 colour;
    FontFace face;
};

using GlyphLine = std::vector<GlyphRun>;

std::vector<GlyphLine> SplitGlyphRuns(std::string_view text, glm::vec3 baseColour);

bool IsCjkCodepoint(char32_t c);

// Next code point of s at i (advancing i); U+FFFD for an invalid or cut sequence.
char32_t NextCodepoint(std::string_view s, size_t& i);

}  // namespace engine
