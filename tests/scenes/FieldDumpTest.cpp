// The field section of the state dump on the real scene.
#include "scenes/FieldDump.h"

#include <nlohmann/json.hpp>

#include "field/DropCoinScript.h"
#include "scenes/GameSceneFixture.h"

using namespace engine;

namespace {

using FieldDumpTest = GameSceneFixture;

TEST_F(FieldDumpTest, ListsTheProfileAndEverythingLyingOnTheField) {
    GM().figureDrop(3, true);
    // Dropped under its coin type, but expected in the dump's items list under its eGameItem
    // index.
    GM().dropGameItem(glm::vec3(0.0f, 7.0f, 4.5f), eCoinType::Wall);
    User().AddGameItem(ToInt(eGameItem::Lucky), 2);
    GameSeconds(1.0);

    // The parsed dump is const, and reading a missing array element through a const json is
    // undefined. That is why the sizes are asserted before an element is read.
    const auto dump = nlohmann::json::parse(FieldDump::ToJson());
    EXPECT_EQ(dump["scene"], "SceneGame");
    EXPECT_EQ(dump["status"], "GamePlay");
    const auto& profile = dump["profile"];
    EXPECT_EQ(profile["coins"], User().CoinNum);
    EXPECT_EQ(profile["level"], User().m_level);
    ASSERT_EQ(profile["items"].size(), 8u);
    // Compared with the live profile rather than with 2, so items owned beforehand do not matter.
    // The literal 5 also ties Lucky to its slot in the profile.
    EXPECT_EQ(profile["items"][ToInt(eGameItem::Lucky)], User().m_item_itm[5]);
    EXPECT_EQ(profile["figures"].size(), 10u);
    EXPECT_EQ(profile["boss_figures"].size(), 10u);
    for (const char* key : {"experience", "crystals", "jackpot_gauge"}) {
        EXPECT_TRUE(profile.contains(key)) << key;
    }

    // Every coin on the field, none of the pool or the template.
    int live = 0;
    // Counts independently of the dump: an object needs the coin script and must be active
    // together with all its parents.
    SceneManager::Get().ForEachObject([&](GameObject* g) {
        live += g->ActiveInHierarchy() && g->GetComponent<DropCoinScript>() ? 1 : 0;
    });
    ASSERT_GT(live, 0);
    EXPECT_EQ(dump["coins"].size(), static_cast<size_t>(live));
    const auto& coin = dump["coins"][0];
    EXPECT_TRUE(coin["type"].is_number_integer());
    EXPECT_EQ(coin["position"].size(), 3u);

    // Exactly the one figure dropped above, with the index and boss flag given to figureDrop.
    ASSERT_EQ(dump["figures"].size(), 1u);
    EXPECT_EQ(dump["figures"][0]["index"], 3);
    EXPECT_EQ(dump["figures"][0]["boss"], true);
    ASSERT_EQ(dump["items"].size(), 1u);
    EXPECT_EQ(dump["items"][0]["index"], ToInt(eGameItem::Wall));
    EXPECT_EQ(dump["items"][0]["position"].size(), 3u);
}

}  // namespace
