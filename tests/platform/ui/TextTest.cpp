// Labels: inline colour codes into runs, and the size estimate used for layout.
#include "platform/ui/TextLayout.h"
#include "platform/ui/UILabel.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

const glm::vec4 kRed(1, 0, 0, 1);
const glm::vec4 kWhite(1, 1, 1, 1);

TEST(ColorRuns, CodesSplitTheTextIntoColouredRuns) {
    const auto runs = ParseColorRuns("[#ff0000]a[#ffffff]b", glm::vec4(0.5f, 0.5f, 0.5f, 1));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "a");
    EXPECT_EQ(runs[0].color, kRed);
    EXPECT_EQ(runs[1].text, "b");
    EXPECT_EQ(runs[1].color, kWhite);
}

TEST(ColorRuns, EdgeCases) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"", {}},
        {"plain", {"plain"}},
        {"3 + [#f98ddd]2 [#ffffff]= 5", {"3 + ", "2 ", "= 5"}},
        {"[#ff0000][#00ff00]x", {"x"}},                                  // an empty run is dropped
        {"[#ff00]x[#gg0000]y[#FF0000", {"[#ff00]x[#gg0000]y[#FF0000"}},  // not codes
        {"a\n[#00FF00]b", {"a\n", "b"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> got;
        for (const TextRun& r : ParseColorRuns(c.text, kWhite)) {
            got.push_back(r.text);
        }
        EXPECT_EQ(got, c.runs) << c.text;
    }
    // The label's alpha stays with coded runs, so a fading label fades all of it.
    const auto runs = ParseColorRuns("a[#00ff00]b", glm::vec4(1, 1, 1, 0.25f));
    EXPECT_EQ(runs[1].color, glm::vec4(0, 1, 0, 0.25f));
    EXPECT_EQ(StripColorCodes("f_num [#f98ddd]2"), "f_num 2");
}

TEST(TextEstimate, WidthLinesAndWrapping) {
    struct Case {
        const char* text;
        float size;
        float maxWidth;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"abcd", 2, 0, 4, 1},
        {"[#ff0000]abcd", 2, 0, 4, 1},  // codes take no room
        {"ab cd", 1, 1.5f, 1.0f, 2},    // wraps at the space
        {"abcdef", 1, 1.0f, 1.0f, 3},   // a word longer than the line is cut
        {"ab\ncd", 1, 0, 1.0f, 2},
        {"\xea\xb0\x80\xea\xb0\x80", 1, 0, 2.0f, 1},                 // Hangul: wide
        {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e", 1, 2.0f, 2.0f, 2},  // CJK breaks anywhere
        {"", 1, 0, 0, 0},
        {"\xff\xfe", 1, 0, 1.0f, 1},  // stray bytes count as narrow characters
    };
    for (const Case& c : cases) {
        const TextExtent e = EstimateText(c.text, c.size, c.maxWidth);
        EXPECT_FLOAT_EQ(e.width, c.width) << c.text;
        EXPECT_EQ(e.lines, c.lines) << c.text;
        EXPECT_FLOAT_EQ(e.height, static_cast<float>(c.lines) * c.size) << c.text;
    }
}

class LabelTest : public EngineFixture {};

TEST_F(LabelTest, FieldsFromTheSceneAndRunsFollowChanges) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [{"name": "msg_text", "components": [
        {"type": "UILabel", "text": "[#ff0000]a[#ffffff]b", "color": [1, 1, 0, 1],
         "characterSize": 3, "maxWidth": 40, "alignment": "left"}]}]})"));
    auto* label = SceneManager::Get().Find("/msg_text")->GetComponent<UILabel>();
    EXPECT_EQ(label->Runs().size(), 2u);
    EXPECT_EQ(label->PlainText(), "ab");
    EXPECT_EQ(label->Alignment(), TextAlignment::Left);
    EXPECT_FLOAT_EQ(label->EstimatedSize().width, 3.0f);
    label->SetCharacterSize(label->CharacterSize() * 0.666f);  // Russian button labels
    EXPECT_FLOAT_EQ(label->EstimatedSize().width, 3.0f * 0.666f);
    label->SetText("x");
    ASSERT_EQ(label->Runs().size(), 1u);
    EXPECT_EQ(label->Runs()[0].color, glm::vec4(1, 1, 0, 1));
    label->SetColor(kRed);
    EXPECT_EQ(label->Runs()[0].color, kRed);
}

}  // namespace
