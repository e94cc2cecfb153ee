// The tutorial's talk lines: every language's text, and the English that stands in for a
// missing or cut-short one.
#include "scenes/TutorialText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "definitions/GameDefine.h"
#include "definitions/TextLines.h"
#include "platform/storage/Resources.h"

namespace {

// Holds the shipped texts to the rules that loading relies on: ten lines for each language, valid
// UTF-8, none empty and none left in English.
TEST(TutorialText, EveryLanguageHasItsOwnTenLines) {
    const char* const suffixes[] = {"_ko", "_jp", "_cn", "_tw", "_ru",
                                    "_sp", "_fr", "_tr", "_de", "_id"};
    // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    // A missing file is reported and then read as empty text.
    auto lines = [](const std::string& name) {
        const auto bytes = engine::Resources::LoadTextResource(name);
        EXPECT_TRUE(bytes.has_value()) << name;
        bool invalid = false;
        auto out = TextLines::Split(bytes.value_or(""), &invalid);
        EXPECT_FALSE(invalid) << name << " is not valid UTF-8";
        return out;
    };
    const auto english = lines("tutorial");
    // Must stop the test on a mismatch, since the loops below index english up to kLines.
    ASSERT_EQ(english.size(), static_cast<size_t>(TutorialText::kLines));
    for (int i = 0; i < TutorialText::kLines; ++i) {
        // The built-in stand-in is the shipped English.
        EXPECT_EQ(english[i], TutorialText::English(i)) << i;
    }
    for (const char* suffix : suffixes) {
        const auto text = lines(std::string("tutorial") + suffix);
        ASSERT_EQ(text.size(), static_cast<size_t>(TutorialText::kLines)) << suffix;
        for (int i = 0; i < TutorialText::kLines; ++i) {
            // An empty line would end the text there and bring in English for the rest, as the
            // next test shows.
            EXPECT_FALSE(text[i].empty()) << suffix << " line " << i;
            EXPECT_NE(text[i], english[i]) << suffix << " line " << i << " is not translated";
        }
    }
}

TEST(TutorialText, ShortOrLongTextsAreFilledOrCutToTenLines) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<int> own;  // lines expected from the text itself
    };
    const std::vector<std::string> twelve(12, "x");
    const Case cases[] = {
        {{}, {}},
        {{"a", "b", "c"}, {0, 1, 2}},
        {{"a", "b", "", "d"}, {0, 1}},  // the first empty line ends the text
        {twelve, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        const auto out = TutorialText::FromLines(c.lines, "test");
        ASSERT_EQ(out.size(), static_cast<size_t>(TutorialText::kLines));
        for (int i = 0; i < TutorialText::kLines; ++i) {
            const bool own = i < static_cast<int>(c.own.size());
            EXPECT_EQ(out[i], own ? c.lines[i] : std::string(TutorialText::English(i)))
                << "line " << i << " of " << c.lines.size();
        }
    }
}

TEST(TutorialText, ABarBreaksTheLineOnScreen) {
    const std::vector<std::string> lines = {"one|two|three", "plain"};
    EXPECT_EQ(TutorialText::Display(lines, 0), "one\ntwo\nthree");
    EXPECT_EQ(TutorialText::Display(lines, 1), "plain");
    // An index past the end or below zero gives empty text.
    EXPECT_EQ(TutorialText::Display(lines, 2), "");
    EXPECT_EQ(TutorialText::Display(lines, -1), "");
}

TEST(TutorialText, AMissingTranslationFallsBackToTheBaseTextAndNoTextToEnglish) {
    const auto root = std::filesystem::path(PUSHER_TEST_TMP) / "tutorial_text";
    // Clears files left by an earlier run, which would spoil the first step, where no text may
    // exist.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "text");
    // Root and language are shared by the whole process, so both are kept here and put back at the
    // end.
    const auto oldRoot = engine::Resources::Root();
    engine::Resources::SetRoot(root);
    const eNATIONCODE oldNation = GameDefine::NationCode;
    GameDefine::NationCode = eNATIONCODE::KO;

    // Starts as "?" so that the empty result below must have been written by Load.
    std::string used = "?";
    auto lines = TutorialText::Load(&used);
    EXPECT_EQ(used, "");
    EXPECT_EQ(lines[0], TutorialText::English(0));

    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it.
    std::ofstream(root / "text" / "tutorial.txt") << "base|line\n";
    lines = TutorialText::Load(&used);
    EXPECT_EQ(used, "tutorial");
    // Load keeps the bar; turning it into a line break is left to Display.
    EXPECT_EQ(lines[0], "base|line");
    EXPECT_EQ(lines[1], TutorialText::English(1));

    // Both files exist now, and the one for the current language must win over the base text.
    std::ofstream(root / "text" / "tutorial_ko.txt") << "ko\n";
    lines = TutorialText::Load(&used);
    EXPECT_EQ(used, "tutorial_ko");
    EXPECT_EQ(lines[0], "ko");

    GameDefine::NationCode = oldNation;
    engine::Resources::SetRoot(oldRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
