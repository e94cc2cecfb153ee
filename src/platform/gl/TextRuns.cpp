/*
 * Cuts label text into lines of runs that share one font and one colour. ParseColorRuns separates
 * the colours first; each piece is then decoded one code point at a time, sorted by font, and
 * encoded again into the run being built. Malformed input is replaced while decoding, so the runs
 * hold valid UTF-8 whatever came in.
 */
#include "platform/gl/TextRuns.h"

#include "platform/ui/TextLayout.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Does not check c: it must be at most U+10FFFF and no surrogate, which NextCodepoint ensures.
// U+AC00 becomes EA B0 80.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Needs i < s.size(). At least one byte is consumed even on bad input, so a caller's loop always
// ends.
char32_t NextCodepoint(std::string_view s, size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) {
        return b0;
    }
    int extra = 0;
    char32_t c = 0;
    // Smallest value that needs this many bytes; a longer encoding than necessary is refused
    // below, as C0 80, which would decode to 0.
    char32_t minimum = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1, c = b0 & 0x1F, minimum = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2, c = b0 & 0x0F, minimum = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3, c = b0 & 0x07, minimum = 0x10000;
    } else {
        // A stray continuation byte, or F8 and above: one replacement for this byte alone.
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            return kReplacement;  // the byte that broke the sequence is read next time
        }
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return kReplacement;
    }
    return c;
}

bool IsCjkCodepoint(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // Hangul jamo
           (c >= 0x2E80 && c <= 0x2FDF) ||  // CJK radicals
           (c >= 0x3000 && c <= 0x303F) ||  // CJK punctuation
           (c >= 0x3040 && c <= 0x30FF) ||  // kana
           (c >= 0x3130 && c <= 0x318F) ||  // Hangul compatibility jamo
           (c >= 0x31F0 && c <= 0x31FF) ||  // kana extensions
           (c >= 0x3400 && c <= 0x4DBF) ||  // ideographs extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // ideographs
           (c >= 0xAC00 && c <= 0xD7AF) ||  // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFF00 && c <= 0xFFEF) ||  // full-width forms
           (c >= 0x20000 && c <= 0x2FA1F);  // ideographs extensions B and later
}

// The result has at least one line, so lines.back() is valid from the start; "a\n" gives two, the
// second empty.
std::vector<GlyphLine> SplitGlyphRuns(std::string_view text, glm::vec3 baseColour) {
    std::vector<GlyphLine> lines(1);
    for (const TextRun& run : ParseColorRuns(text, glm::vec4(baseColour, 1.0f))) {
        const glm::vec3 colour(run.color);
        const std::string_view t = run.text;
        size_t i = 0;
        while (i < t.size()) {
            // Testing the raw byte is enough: 0A never occurs inside a multi-byte sequence, and a
            // sequence cut short by it leaves it unread.
            if (t[i] == '\n') {
                lines.emplace_back();
                ++i;
                continue;
            }
            const char32_t c = NextCodepoint(t, i);
            // Dropped, so CRLF text breaks like LF text.
            if (c == '\r') {
                continue;
            }
            const FontFace face = IsCjkCodepoint(c) ? FontFace::Cjk : FontFace::Latin;
            GlyphLine& line = lines.back();
            // Neighbouring pieces of equal colour and font merge. A space counts as Latin, so one
            // between two Hangul words makes three runs.
            if (line.empty() || line.back().face != face || line.back().colour != colour) {
                line.push_back(GlyphRun{{}, colour, face});
            }
            AppendUtf8(line.back().text, c);
        }
    }
    return lines;
}

}  // namespace engine
