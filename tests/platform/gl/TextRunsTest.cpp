/*
 * Splits label text into lines and runs of one font and colour, and compares the result in a
 * compact text form. Describe flattens the nested runs into one string, so each case reads as text
 * in, runs out.
 */
#include "platform/gl/TextRuns.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const glm::vec3 kWhite(1.0f);

std::string Describe(const std::vector<GlyphLine>& lines) {
    std::string out;
    for (size_t l = 0; l < lines.size(); ++l) {
        // The separator goes before each line but the first, so an empty last line shows as a
        // trailing " / ".
        if (l > 0) {
            out += " / ";
        }
        for (const GlyphRun& r : lines[l]) {
            char colour[16];
            // Adding 0.5 rounds to the nearest byte; plain truncation could turn cc, which is 204
            // / 255, into cb.
            std::snprintf(colour, sizeof colour, "%02x%02x%02x", int(r.colour.r * 255 + 0.5f),
                          int(r.colour.g * 255 + 0.5f), int(r.colour.b * 255 + 0.5f));
            out += std::string("{") + (r.face == FontFace::Cjk ? "cjk " : "") + colour + ":" +
                   r.text + "}";
        }
    }
    return out;
}

TEST(TextRuns, ColourCodesFontsAndLines) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"Coins", "{ffffff:Coins}"},
        {"Get [#ff0000]100[#00FF00] coins", "{ffffff:Get }{ff0000:100}{00ff00: coins}"},
        {"[#ff0000]", ""},
        {"[#ff00]x [#gg0000]y [#ff0000", "{ffffff:[#ff00]x [#gg0000]y [#ff0000}"},
        {"a\nb\r\n", "{ffffff:a} / {ffffff:b} / "},
        {"Lv.3 레벨 업", "{ffffff:Lv.3 }{cjk ffffff:레벨}{ffffff: }{cjk ffffff:업}"},
        {"コイン[#ffcc00]５枚", "{cjk ffffff:コイン}{cjk ffcc00:５枚}"},
        {"Монеты", "{ffffff:Монеты}"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(SplitGlyphRuns(c.text, kWhite)), c.expected) << c.text;
    }
}

TEST(TextRuns, InvalidUtf8BecomesReplacementCharacters) {
    // The literal is cut before b and c because both are hex digits and would be read as part of
    // the escape before them.
    const std::string bad =
        "a\xff"
        "b\xe3\x81"
        "c\xc0\xaf";
    const auto lines = SplitGlyphRuns(bad, kWhite);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].size(), 1u);
    // A stray byte, a cut sequence, and an overlong '/' that must not read as a slash.
    EXPECT_EQ(lines[0][0].text,
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD"
              "c\xEF\xBF\xBD");
}

}  // namespace
