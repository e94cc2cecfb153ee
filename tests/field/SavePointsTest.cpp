// When the game writes the profile and the field together: every 30 s of play, on a trip to
// the background, on leaving for the title and on quitting; always both at once.
#include <gtest/gtest.h>

#include <functional>

#include "definitions/GlobalData.h"
#include "field/DropCoinScript.h"
#include "platform/app/Engine.h"
#include "platform/storage/Base64.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "profile/FieldSnapshotFormat.h"
#include "scenes/GameSceneFixture.h"

namespace {

using engine::PrefStore;

class SavePoints : public GameSceneFixture {
protected:
    static size_t CoinsOnField() {
        size_t n = 0;
        for (engine::GameObject* g : engine::SceneManager::Get().FindGameObjectsWithTag("t_coin")) {
            n += g->GetComponent<DropCoinScript>() && !g->IsDestroyed();
        }
        return n;
    }
    // Coins in the stored snapshot; -1 when there is none.
    static int CoinsSaved(const std::string& text) {
        const auto bytes = engine::Base64::Decode(text);
        std::string why;
        const auto layout = bytes ? FieldSnapshotFormat::Scan(*bytes, why) : std::nullopt;
        return layout ? static_cast<int>(layout->records[FieldSnapshotFormat::Coin].size()) : -1;
    }
    // Game seconds in frames of a tenth of a second (five physics steps each).
    void PlaySeconds(double s) {
        const double until = engine::Time::GameTime() + s - 1e-6;
        while (engine::Time::GameTime() < until) {
            Frames(1, 0.1f);
        }
    }
};

TEST_F(SavePoints, EveryThirtySecondsOfPlayTheProfileAndTheFieldReachTheDiskTogether) {
    storage_test::TempDir dir;
    PrefStore::Install(PrefStore::OpenInFolder(dir.Path()));
    const auto file = dir / PrefStore::kFileName;
    // Counted from the game's start; the fixture has played a frame already.
    PlaySeconds(GameManager::autosavetime - 1.0);
    {
        storage_test::RawDb db(file);
        EXPECT_FALSE(db.QueryText("SELECT value FROM prefs WHERE key = 'ct'"));
        EXPECT_FALSE(db.QueryText("SELECT value FROM prefs WHERE key = 'st'"));
    }
    User().CoinNum = 321;
    PlaySeconds(1.0);
    {
        storage_test::RawDb db(file);
        const auto ct = db.QueryText("SELECT value FROM prefs WHERE key = 'ct'");
        ASSERT_TRUE(ct);
        EXPECT_EQ(CoinsSaved(*ct), 16);
        EXPECT_EQ(db.QueryText("SELECT value FROM prefs WHERE key = 'c'"), "321");
        EXPECT_TRUE(db.QueryText("SELECT value FROM prefs WHERE key = 'et'"));
        EXPECT_TRUE(db.QueryText("SELECT value FROM prefs WHERE key = 'st'"));
    }
    // Time held by a window is no play: the next save is 30 s of play later.
    PrefStore::Get().DeleteKey("ct");
    engine::Time::SetTimeScale(0.0f);
    Frames(400, 0.1f);
    engine::Time::SetTimeScale(1.0f);
    PlaySeconds(GameManager::autosavetime - 2.0);
    EXPECT_FALSE(PrefStore::Get().HasKey("ct"));
    PlaySeconds(2.0);
    EXPECT_TRUE(PrefStore::Get().HasKey("ct"));
}

TEST_F(SavePoints, PauseLeaveAndQuitSaveTheFieldWithTheProfile) {
    struct Case {
        const char* name;
        std::function<void()> trigger;
    };
    const Case cases[] = {
        {"background",
         [this] {
             Hands().pause = true;
             Frames(1);
         }},
        {"leave for the title",
         [this] {
             Back();
             testing::internal::CaptureStderr();  // the title scene is not part of these tests
             EXPECT_TRUE(TapNamed("msg_c_1"));
             testing::internal::GetCapturedStderr();
         }},
        {"quit",
         [this] {
             engine::Engine::Current()->RequestQuit();
             Frames(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ASSERT_FALSE(PrefStore::Get().HasKey("ct"));
        const size_t coins = CoinsOnField();
        User().CoinNum = 222;
        c.trigger();
        EXPECT_EQ(CoinsSaved(PrefStore::Get().GetString("ct")), static_cast<int>(coins));
        EXPECT_EQ(PrefStore::Get().GetInt("c"), 222);
        EXPECT_TRUE(PrefStore::Get().HasKey("et"));
    }
}

}  // namespace
