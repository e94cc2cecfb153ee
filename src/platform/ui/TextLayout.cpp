/*
 * Splits label text into coloured runs and estimates its size without a font. EstimateText first
 * strips the colour codes through ParseColorRuns, so drawing and measuring agree on what counts as
 * a code. It then decodes the rest as UTF-8 and adds up widths line by line in a single pass.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cstdint>

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Length of a colour code at text[i], or 0; the colour goes to rgb.
size_t ColorCode(std::string_view text, size_t i, glm::vec3& rgb) {
    // The length test comes first, so the fixed positions after it stay inside the text. On
    // failure rgb is left untouched.
    if (i + 9 > text.size() || text[i] != '[' || text[i + 1] != '#' || text[i + 8] != ']') {
        return 0;
    }
    int v[6];
    for (int k = 0; k < 6; ++k) {
        v[k] = HexDigit(text[i + 2 + static_cast<size_t>(k)]);
        if (v[k] < 0) {
            return 0;
        }
    }
    rgb = glm::vec3(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]) / 255.0f;
    return 9;
}

// One code point of UTF-8 at text[i] and its byte length; a stray byte counts as itself.
uint32_t Decode(std::string_view text, size_t i, size_t& len) {
    const auto b = static_cast<unsigned char>(text[i]);
    len = 1;
    const size_t extra = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
    // A stray continuation byte, or a sequence cut off by the end of the text, is returned as a
    // single byte, so the caller always moves forward.
    if (extra == 0 || i + extra >= text.size()) {
        return b;
    }
    // The mask keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. The
    // bytes C3 A9 give 3, then 3 * 64 + 0x29 = 0xE9.
    uint32_t cp = b & (0x3fu >> extra);
    for (size_t k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xc0) != 0x80) {
            return b;
        }
        cp = (cp << 6) | (c & 0x3fu);
    }
    len = extra + 1;
    return cp;
}

// Half-width katakana such as U+FF71 fall between the ranges and count as narrow, as do code
// points from U+FB00 up to U+FE2F and from U+10000 up to U+1FFFF.
bool IsWide(uint32_t cp) {
    return (cp >= 0x1100 && cp <= 0x115f) || (cp >= 0x2e80 && cp <= 0xa4cf) ||
           (cp >= 0xac00 && cp <= 0xd7a3) || (cp >= 0xf900 && cp <= 0xfaff) ||
           (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xff60) ||
           (cp >= 0xffe0 && cp <= 0xffe6) || cp >= 0x20000;
}

}  // namespace

std::vector<TextRun> ParseColorRuns(std::string_view text, const glm::vec4& baseColor) {
    std::vector<TextRun> runs;
    TextRun current{std::string(), baseColor};
    for (size_t i = 0; i < text.size();) {
        glm::vec3 rgb;
        if (const size_t n = ColorCode(text, i, rgb)) {
            if (!current.text.empty()) {
                runs.push_back(std::move(current));
            }
            current = TextRun{std::string(), glm::vec4(rgb, baseColor.a)};
            i += n;
        } else {
            // A bracket that starts no valid code is kept as text and the scan goes on at the next
            // byte, so "[[#ff0000]a" gives "[" in the base colour and a red "a".
            current.text.push_back(text[i++]);
        }
    }
    if (!current.text.empty()) {
        runs.push_back(std::move(current));
    }
    return runs;
}

std::string StripColorCodes(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseColorRuns(text, glm::vec4(1.0f))) {
        out += r.text;
    }
    return out;
}

TextExtent EstimateText(std::string_view raw, float characterSize, float maxWidth) {
    const std::string text = StripColorCodes(raw);
    const float size = characterSize > 0.0f ? characterSize : 0.0f;
    TextExtent e;
    float line = 0.0f;        // width of the current line
    float breakWidth = -1;    // width up to the last place the line may break
    float afterBreak = 0.0f;  // width of what follows that place
    auto newLine = [&](float carried) {
        ++e.lines;
        line = carried;
        breakWidth = -1.0f;
        afterBreak = carried;
    };
    // Empty text has no lines and so no height, while a final line break adds an empty line.
    e.lines = text.empty() ? 0 : 1;
    for (size_t i = 0; i < text.size();) {
        size_t len = 1;
        const uint32_t cp = Decode(text, i, len);
        i += len;
        if (cp == '\n') {
            e.width = std::max(e.width, line);
            newLine(0.0f);
            continue;
        }
        const bool wide = IsWide(cp);
        const float advance = size * (wide ? 1.0f : 0.5f);
        // A line may break before a wide character, so the break is noted before the wrap test
        // below; a space notes its break after being added.
        if (wide) {
            breakWidth = line;
            afterBreak = 0.0f;
        }
        // A space never wraps and may hang over the edge. Requiring a non-empty line puts at least
        // one character on each line, however narrow the limit.
        if (maxWidth > 0.0f && line + advance > maxWidth && line > 0.0f && cp != ' ') {
            if (breakWidth > 0.0f) {
                e.width = std::max(e.width, breakWidth);
                // The word begun after the break moves down whole. At size 10 and limit 30, "ab
                // cdef" overflows at "f": the first line is 10 wide, "cde" carries 15 over, and
                // the second line ends at 20.
                newLine(afterBreak);
            } else {
                e.width = std::max(e.width, line);
                newLine(0.0f);
            }
        }
        line += advance;
        afterBreak += advance;
        if (cp == ' ') {
            breakWidth = line - advance;  // the space itself goes away at a wrap
            afterBreak = 0.0f;
        }
    }
    e.width = std::max(e.width, line);
    if (maxWidth > 0.0f) {
        // Cuts off hanging spaces, but leaves room for one wide character when the limit is
        // narrower than that.
        e.width = std::min(e.width, std::max(maxWidth, size));
    }
    e.height = static_cast<float>(e.lines) * size;
    return e;
}

}  // namespace engine
