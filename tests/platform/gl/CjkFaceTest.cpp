// The CJK font file's faces as the text rasterizer picks them per text language.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/gl/TextRasterizer.h"

using namespace engine;

namespace {

TEST(CjkFace, EachTextLanguageGetsItsOwnRegionalForm) {
    // A machine without the font skips the test rather than failing it. The check comes before
    // TTF_Init, so the early exit leaves nothing to shut down.
    if (!std::filesystem::exists(TextRasterizer::kCjkFont)) {
        GTEST_SKIP() << TextRasterizer::kCjkFont << " is not installed";
    }
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    struct Case {
        SystemLanguage language;
        const char* family;
    };
    // Plain Chinese shares the simplified face, and languages without a face of their own fall
    // back to the Japanese one.
    const Case cases[] = {
        {SystemLanguage::Japanese, "Noto Sans CJK JP"},
        {SystemLanguage::Korean, "Noto Sans CJK KR"},
        {SystemLanguage::ChineseSimplified, "Noto Sans CJK SC"},
        {SystemLanguage::Chinese, "Noto Sans CJK SC"},
        {SystemLanguage::ChineseTraditional, "Noto Sans CJK TC"},
        {SystemLanguage::English, "Noto Sans CJK JP"},
        {SystemLanguage::Unknown, "Noto Sans CJK JP"},
    };
    for (const Case& c : cases) {
        // One file holds several faces, and the index selects among them. The size doesn't matter
        // here, as only the family name is read.
        TTF_Font* font = TTF_OpenFontIndex(TextRasterizer::kCjkFont, 16,
                                           TextRasterizer::CjkFaceIndex(c.language));
        ASSERT_NE(font, nullptr) << TTF_GetError();
        const char* family = TTF_FontFaceFamilyName(font);
        // A null name becomes an empty string, because std::string can't be built from null. The
        // name belongs to the font, so it is compared before the font is closed.
        EXPECT_EQ(std::string(family ? family : ""), c.family) << SystemLanguageName(c.language);
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
