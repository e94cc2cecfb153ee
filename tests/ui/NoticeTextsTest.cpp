// The notice windows' texts in every shipped language: the 13 loading tips and the notice
// titles are each language's own words, not the English left in place, and no two tips read
// the same.
#include <gtest/gtest.h>

#include <set>

#include "definitions/StrIndex.h"
#include "definitions/TextLines.h"
#include "platform/storage/Resources.h"

namespace {

std::vector<std::string> Lines(const std::string& name) {
    auto bytes = engine::Resources::LoadTextResource(name);
    return TextLines::Split(bytes ? *bytes : "", nullptr);
}

TEST(NoticeTexts, TipsAndNoticeTitlesAreTranslatedInEveryLanguage) {
    const auto english = Lines("str_res");
    ASSERT_EQ(english.size(), static_cast<size_t>(eStrIndex::Max));
    std::vector<int> lines = {
        static_cast<int>(eStrIndex::DailyBonus), static_cast<int>(eStrIndex::TodayCheck),
        static_cast<int>(eStrIndex::PleaseGameReview), static_cast<int>(eStrIndex::ReviewBonus)};
    const int firstTip = static_cast<int>(eStrIndex::TipsStart);
    for (int k = 0; k < static_cast<int>(eStrIndex::TipsTotal); ++k) {
        lines.push_back(firstTip + k);
    }
    for (const char* suffix :
         {"", "_ko", "_jp", "_cn", "_tw", "_ru", "_sp", "_fr", "_tr", "_de", "_id"}) {
        const std::string name = std::string("str_res") + suffix;
        const auto text = Lines(name);
        ASSERT_EQ(text.size(), english.size()) << name;
        std::set<std::string> tips;
        for (int i : lines) {
            EXPECT_FALSE(text[i].empty()) << name << " line " << i;
            if (*suffix) {
                EXPECT_NE(text[i], english[i]) << name << " line " << i << " is the English";
            }
            if (i >= firstTip) {
                EXPECT_TRUE(tips.insert(text[i]).second) << name << " tip line " << i;
            }
        }
    }
}

}  // namespace
