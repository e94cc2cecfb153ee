// The game binary on a fresh data folder, run by the first-run script from the first start out
// of the app; then a second start of the same folder.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/storage/PrefStore.h"
#include "profile/GameProcess.h"

namespace {

const std::filesystem::path kScript =
    std::filesystem::path(PUSHER_SOURCE_ASSETS) / ".." / "tests" / "scripts" / "first_run.txt";

TEST(FirstRun, TheScriptedFirstRunEndsByItselfAndASecondStartOpensTheTitleAtOnce) {
    storage_test::TempDir dir;
    const std::string data = (dir / "data").string();
    const auto first = dir / "first.json";
    ASSERT_TRUE(GameProcess::Run({"--headless", "--data-dir", data, "--script", kScript.string(),
                                  "--dump-state", first.string()},
                                 dir / "first.log"))
        << storage_test::ReadFile(dir / "first.log");
    const nlohmann::json a = ReadDump(first);
    ASSERT_TRUE(a.is_object()) << storage_test::ReadFile(dir / "first.log");
    EXPECT_EQ(a["frontend"]["scene"], "SceneEnd");
    EXPECT_EQ(a["frontend"]["lang"], 1);
    EXPECT_EQ(a["frontend"]["language"], "ko");
    EXPECT_EQ(a["frontend"]["tutorial"], true) << a["frontend"].dump();
    {
        auto store = engine::PrefStore::OpenInFolder(data);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("lang", -1), 1);
        EXPECT_EQ(store->GetInt("tutorial", 0), 1) << "the tutorial was played to its end";
        // Leaving the game for the title saved the profile and the field.
        EXPECT_TRUE(store->HasKey("l"));
        EXPECT_TRUE(store->HasKey("ct"));
    }

    const auto second = dir / "second.json";
    ASSERT_TRUE(GameProcess::Run(
        {"--headless", "--data-dir", data, "--seconds", "0.5", "--dump-state", second.string()},
        dir / "second.log"))
        << storage_test::ReadFile(dir / "second.log");
    const nlohmann::json b = ReadDump(second);
    ASSERT_TRUE(b.is_object());
    EXPECT_EQ(b["frontend"]["scene"], "SceneTitle");
    EXPECT_EQ(b["frontend"]["title"]["title_art"], "title_ko");
}

}  // namespace
