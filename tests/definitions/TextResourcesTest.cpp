// The shipped text resources: every language variant has the base's shape, so no line shifts
// onto another string and no placeholder goes missing.
#include <gtest/gtest.h>

#include "definitions/GlobalData.h"
#include "definitions/TextLines.h"
#include "platform/storage/Resources.h"

namespace {

// Walks the language suffixes and holds the string and item tables of every language found against
// the base. Lines loads and splits a table and fails the test on bad UTF-8, and Placeholders
// counts the markers to compare. A suffix without files is skipped, so the closing count guards
// against a run that compared too little.
const char* const kSuffixes[] = {"",    "_ko", "_jp", "_cn", "_tw", "_ru",
                                 "_sp", "_fr", "_tr", "_de", "_id"};

std::vector<std::string> Lines(const std::string& name) {
    bool invalid = false;
    auto bytes = engine::Resources::LoadTextResource(name);
    // A table that can't be loaded counts as empty text and gives no lines, so it shows up in the
    // callers' size checks.
    auto lines = TextLines::Split(bytes ? *bytes : "", &invalid);
    EXPECT_FALSE(invalid) << name << " is not valid UTF-8";
    return lines;
}

int Placeholders(const std::string& line) {
    int n = 0;
    // Counts "{0}" alone: "{0} of {0}" gives 2, while "{1}" gives 0.
    for (size_t p = line.find("{0}"); p != std::string::npos; p = line.find("{0}", p + 1)) {
        ++n;
    }
    return n;
}

TEST(TextResources, EveryLanguageMatchesTheBase) {
    const auto base = Lines("str_res");
    ASSERT_EQ(base.size(), static_cast<size_t>(GlobalData::kStringLines));
    ASSERT_EQ(Lines("itemdb").size(), static_cast<size_t>(GlobalData::kItemDbLines));
    int variants = 0;
    for (const char* suffix : kSuffixes) {
        const std::string strings = std::string("str_res") + suffix;
        const std::string items = std::string("itemdb") + suffix;
        if (!engine::Resources::Exists("text/" + strings + ".txt")) {
            EXPECT_FALSE(engine::Resources::Exists("text/" + items + ".txt")) << items;
            continue;
        }
        ++variants;
        const auto lines = Lines(strings);
        // Must stop the test here, since the loop below indexes base with the positions of lines.
        ASSERT_EQ(lines.size(), base.size()) << strings;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_FALSE(lines[i].empty()) << strings << " line " << i << " ends the table";
            EXPECT_EQ(Placeholders(lines[i]), Placeholders(base[i])) << strings << " line " << i;
        }
        const auto rows = Lines(items);
        ASSERT_EQ(rows.size(), static_cast<size_t>(GlobalData::kItemDbLines)) << items;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].find(','), std::string::npos) << items << " line " << i;
        }
    }
    // The empty suffix is the base itself, so 3 asks for two translations at least.
    EXPECT_GE(variants, 3);
}

}  // namespace
