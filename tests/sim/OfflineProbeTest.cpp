// Reading an offline probe's start-up back from the state dump the game writes.
#include <gtest/gtest.h>

#include "RunPool.h"

// Feeds hand-written dumps to OfflineCoinsAtStart and compares the coins it finds. The title dump
// holds them in its profile block; the game dump has a field block as well, with the same 24 under
// another key. A dump with neither must throw instead of passing for zero coins.
TEST(OfflineProbe, ReadsTheRegeneratedCoinsFromEitherScenesDump) {
    struct Case {
        const char* name;
        const char* dump;
        int coins;
    };
    const Case cases[] = {
        {"title scene", R"({"engine": {"scene": "SceneTitle"},
                            "profile": {"coins": 272, "regenerated_offline": 6}})",
         6},
        {"game scene", R"({"engine": {"scene": "SceneGame"},
                           "profile": {"coins": 290, "regenerated_offline": 24},
                           "field": {"profile": {"coins": 290, "offline_coins": 24}}})",
         24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sim::OfflineCoinsAtStart(nlohmann::json::parse(c.dump)), c.coins) << c.name;
    }
    EXPECT_THROW(sim::OfflineCoinsAtStart(nlohmann::json::parse(R"({"engine": {}})")),
                 nlohmann::json::exception);
}
