// The scripted shop-and-menu run (tests/scripts/shop_menu.txt) on a data folder holding 30
// crystals and 100 coins: a wall bought for 3 crystals and the all-items pack for 20, one ice
// used, a figure looked at, everything closed with the back key. The state dump at exit and the
// store both show exactly that.
#include <gtest/gtest.h>

#include "platform/storage/PrefStore.h"
#include "profile/GameProcess.h"

namespace {

const std::string kScript = std::string(PUSHER_SOURCE_ASSETS) + "/../tests/scripts/shop_menu.txt";

TEST(ShopMenuRun, TheDumpAndTheStoreShowThePurchaseAndTheUse) {
    storage_test::TempDir dir;
    const std::string data = (dir / "data").string();
    // A saved game first, then its balances set as the run needs them.
    ASSERT_TRUE(GameProcess::Run(
        {"--headless", "--scene", "SceneGame", "--seconds", "0", "--data-dir", data},
        dir / "seed.log"))
        << storage_test::ReadFile(dir / "seed.log");
    {
        auto store = engine::PrefStore::OpenInFolder(data);
        store->SetInt("c", 100);
        store->SetInt("g", 30);
        for (int i = 0; i < 8; ++i) {
            store->SetInt("i" + std::to_string(i), 0);
        }
        ASSERT_TRUE(store->Commit());
    }
    const auto dump = dir / "dump.json";
    ASSERT_TRUE(GameProcess::Run({"--headless", "--scene", "SceneGame", "--data-dir", data,
                                  "--script", kScript, "--dump-state", dump.string()},
                                 dir / "run.log"))
        << storage_test::ReadFile(dir / "run.log");

    const nlohmann::json state = ReadDump(dump);
    ASSERT_TRUE(state.is_object()) << storage_test::ReadFile(dump);
    const nlohmann::json& profile = state["profile"];
    // One of each and a wall, less the ice used.
    const std::vector<int> items = {0, 2, 1, 1, 1, 1, 1, 1};
    EXPECT_EQ(profile["crystals"], 7);
    EXPECT_EQ(state["field"]["sounds_heard"]["useitem"], 1);
    EXPECT_EQ(profile["items"].get<std::vector<int>>(), items);
    const nlohmann::json& windows = state["windows"];
    EXPECT_EQ(windows["shop"]["open"], false);
    EXPECT_EQ(windows["menu"]["open"], false);
    EXPECT_EQ(windows["menu"]["viewer"], false);
    EXPECT_EQ(windows["message"]["shown"], false);
    const std::string log = storage_test::ReadFile(dir / "run.log");
    EXPECT_EQ(log.find("script line"), std::string::npos) << log;

    auto store = engine::PrefStore::OpenInFolder(data);
    EXPECT_EQ(store->GetInt("g"), 7);
    EXPECT_EQ(store->GetInt("c"), profile["coins"].get<int>());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(store->GetInt("i" + std::to_string(i)), items[static_cast<size_t>(i)])
            << "item " << i;
    }
}

}  // namespace
