// Whole runs of the game binary on one data folder: what a run leaves is where the next one
// starts, field and profile alike.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/storage/StorageTestSupport.h"
#include "profile/GameProcess.h"

namespace {

using nlohmann::json;

// Every object of a kind in `a` has one in `b` that equals it but for a position within tol.
void ExpectSameObjects(const json& a, const json& b, const char* kind, double tol) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(a.is_array() && b.is_array());
    ASSERT_EQ(a.size(), b.size());
    std::vector<bool> used(b.size(), false);
    for (const json& x : a) {
        json xs = x;
        xs.erase("position");
        size_t found = b.size();
        for (size_t j = 0; j < b.size() && found == b.size(); ++j) {
            json ys = b[j];
            ys.erase("position");
            if (used[j] || xs != ys) {
                continue;
            }
            double d = 0.0;
            for (size_t k = 0; k < 3; ++k) {
                d = std::max(d, std::abs(x["position"][k].get<double>() -
                                         b[j]["position"][k].get<double>()));
            }
            if (d <= tol) {
                found = j;
            }
        }
        ASSERT_LT(found, b.size()) << "no match for " << x.dump();
        used[found] = true;
    }
}

TEST(SavedRuns, TheNextRunStartsWithTheFieldAndTheProfileTheLastOneSaved) {
    storage_test::TempDir dir;
    const std::string data = (dir / "data").string();
    const auto first = dir / "first.json";
    const auto second = dir / "second.json";
    ASSERT_TRUE(GameProcess::Run(
        {"--headless", "--autoplay", "--seed", "7", "--seconds", "120", "--frame-step", "0.16",
         "--data-dir", data, "--dump-state", first.string()},
        dir / "first.log"))
        << storage_test::ReadFile(dir / "first.log");
    ASSERT_TRUE(GameProcess::Run(
        {"--headless", "--seconds", "0.001", "--data-dir", data, "--dump-state", second.string()},
        dir / "second.log"))
        << storage_test::ReadFile(dir / "second.log");

    const json a = ReadDump(first);
    const json b = ReadDump(second);
    ASSERT_TRUE(a.is_object() && b.is_object());
    const json& fa = a["field"];
    const json& fb = b["field"];
    // Two minutes of play leave more than the sixteen coins of a new table.
    EXPECT_GT(fa["coins"].size(), 16u);
    for (const char* kind : {"coins", "figures", "items"}) {
        ExpectSameObjects(fa[kind], fb[kind], kind, 1e-4);
    }
    EXPECT_EQ(fa["profile"], fb["profile"]);
    for (const char* key : {"level", "exp", "coins", "crystals", "jackpot", "items", "figures",
                            "boss_figures", "music", "sound", "high_quality"}) {
        EXPECT_EQ(a["profile"][key], b["profile"][key]) << key;
    }
    EXPECT_EQ(b["profile"]["play_count"], a["profile"]["play_count"].get<int>() + 1);
    EXPECT_EQ(b["profile"]["regenerated_offline"], 0);
}

}  // namespace
