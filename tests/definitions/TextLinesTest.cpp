// Splitting and loading line-based text resources.
#include "definitions/TextLines.h"

#include <gtest/gtest.h>

#include "platform/storage/Resources.h"
#include "platform/storage/StorageTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Splits strings held in the test itself, then loads files from a temporary directory, to pin down
// how TextLines cuts and cleans text. The first two tests hand Split a string and a flag that
// reports bad UTF-8. The last one writes a file, points the shared resource root at its directory
// and puts the root back at the end.
TEST(TextLines, LineEnds) {
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\r\n\r\n", {"a", ""}},
        {"\xED\x95\x9C\xEA\xB8\x80\n\xE6\x97\xA5", {"\xED\x95\x9C\xEA\xB8\x80", "\xE6\x97\xA5"}},
    };
    for (const auto& [text, lines] : cases) {
        bool invalid = false;
        EXPECT_EQ(TextLines::Split(text, &invalid), lines) << testing::PrintToString(text);
        EXPECT_FALSE(invalid);
    }
}

TEST(TextLines, MalformedUtf8BecomesReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    // A sequence that fails to decode gives one U+FFFD per byte, so the three bytes of the
    // surrogate give three.
    const std::pair<std::string, std::string> cases[] = {
        {"a\xFF"
         "b",
         "a" + fffd + "b"},
        {"\xC0\xAF", fffd + fffd},             // overlong
        {"\xED\xA0\x80", fffd + fffd + fffd},  // surrogate
        {"x\xE6\x97", "x" + fffd + fffd},      // cut short
    };
    for (const auto& [text, expect] : cases) {
        bool invalid = false;
        EXPECT_EQ(TextLines::Split(text, &invalid), Lines{expect});
        EXPECT_TRUE(invalid);
    }
}

TEST(TextLines, MissingResourceFallsBackSilently) {
    storage_test::TempDir dir;
    std::filesystem::create_directories(dir / "text");
    // The file opens with a byte order mark, which must not end up in front of "one".
    storage_test::WriteFile(dir / "text/base.txt", "\xEF\xBB\xBFone\ntwo\n");
    engine::Resources::SetRoot(dir.Path());
    std::string used;
    testing::internal::CaptureStderr();
    EXPECT_EQ(TextLines::Load("base_de", "base", &used), (Lines{"one", "two"}));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(used, "base");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(TextLines::Load("gone_de", "gone"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("'gone' is missing"), std::string::npos);
    // The root is shared by the whole process, so it must not keep pointing at this test's
    // directory.
    engine::Resources::SetRoot({});
}

}  // namespace
