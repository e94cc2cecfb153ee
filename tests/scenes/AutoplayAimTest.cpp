// The good player's aim on the real game scene: the point it picks sends a shot to where a
// walking monster will be when the shot arrives, and against a boss that walks fast and turns
// most of its shots land.
#include "scenes/AutoplayAim.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "definitions/PlayStats.h"
#include "field/BossMonster.h"
#include "field/Monster.h"
#include "platform/input/BotInputBackend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "scenes/CoinLedger.h"
#include "scenes/GameSceneFixture.h"

using namespace engine;

namespace {

class AutoplayAimTest : public GameSceneFixture {
protected:
    // A living rail monster walking into the finger's reach, or nullptr.
    static Monster* Incoming(float fromX, float toX) {
        for (Monster* mon : GM().m_monlist) {
            if (mon && mon->m_bLive && mon->GetGameObject()->ActiveInHierarchy()) {
                const float x = mon->GetGameObject()->GetTransform().Position().x;
                if (x > fromX && x < toX) {
                    return mon;
                }
            }
        }
        return nullptr;
    }

    // One shot from this screen point: held for a frame, then lifted.
    void ShootAt(glm::vec2 at) {
        Hands().held = true;
        Hands().position = at;
        Frames(1);
        Hands().held = false;
    }
};

TEST(AutoplayAimPredict, WalksAndTurns) {
    struct Case {
        float x, v;
        std::optional<float> turn;
        float t, expected;
    } cases[] = {
        {2.0f, -2.0f, std::nullopt, 0.5f, 1.0f},  // a rail monster walks towards -x
        {0.0f, 0.0f, std::nullopt, 3.0f, 0.0f},   // an idle boss stays
        {-3.0f, -5.0f, -4.0f, 0.5f, -2.5f},       // an angry boss turns at -4 and comes back
        {3.0f, 2.5f, 4.0f, 0.2f, 3.5f},           // before its turn
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(AutoplayAim::PredictX({c.x, c.v, c.turn}, c.t), c.expected, 1e-5f)
            << c.x << " " << c.v;
    }
}

TEST_F(AutoplayAimTest, ALeadShotHitsAWalkingMonster) {
    User().CoinNum = 100;
    const float delay = 2.0f / 60.0f;
    int shots = 0;
    for (int trial = 0; trial < 3; ++trial) {
        // Wait for a monster coming into reach, and for a heart.
        Monster* mon = nullptr;
        for (int i = 0; i < 60 * 20 && !(mon = Incoming(1.5f, 2.5f)); ++i) {
            Frames(1);
        }
        ASSERT_NE(mon, nullptr) << "no monster walked into reach";
        GameSeconds(2.6);  // hearts back; the monster walks on to about -3.2..-2.2
        mon = Incoming(-1.0f, 2.5f);
        ASSERT_NE(mon, nullptr);
        ASSERT_GT(GM().m_shotcoin_cannum, 0);
        const float before = mon->m_nowlife;
        const AutoplayAim aim(*Scene());
        const AutoplayAim::Target target{mon->GetGameObject()->GetTransform().Position().x,
                                         -GameDefine::defMonsterMoveSpeed, std::nullopt};
        const auto lead = aim.LeadX(target, delay);
        const auto at = aim.LeadPoint(target, delay);
        ASSERT_TRUE(lead && at);
        // The shot goes where it was meant to, ahead of the monster.
        const auto shot = aim.ShotFrom(*at);
        ASSERT_TRUE(shot);
        EXPECT_NEAR(shot->railX, *lead, 0.02f);
        EXPECT_LT(*lead, target.x - 1.0f);
        ShootAt(*at);
        ++shots;
        GameSeconds(1.2);
        EXPECT_GT(mon->m_nowlife, before) << "trial " << trial << ": the shot missed";
    }
    EXPECT_EQ(shots, 3);
}

TEST_F(AutoplayAimTest, ARememberedAimIsAFreshOneAndSeesTheSceneChange) {
    SceneGameWithPuzzle& scene = *Scene();
    Camera* cam = scene.MainCamera();
    GameObject* touch = scene.m_toucharea.Get();
    GameObject* target = scene.m_targetarea.Get();
    ASSERT_TRUE(cam && touch && target);
    // The aims' points across the rail (nullopt where out of reach), to the bit.
    auto points = [](const AutoplayAim& aim) {
        std::vector<std::optional<glm::vec2>> out;
        for (float x = -4.0f; x <= 4.0f; x += 0.5f) {
            out.push_back(aim.ScreenPointFor(x));
        }
        return out;
    };
    AutoplayAim::Memory memory;
    const auto before = points(AutoplayAim(scene, memory));
    ASSERT_GT(std::count_if(before.begin(), before.end(), [](const auto& p) { return p; }), 4);
    EXPECT_EQ(points(AutoplayAim(scene, memory)), before);
    Frames(3);
    EXPECT_EQ(points(AutoplayAim(scene, memory)), before) << "nothing moved";

    struct Change {
        const char* what;
        std::function<void()> apply;
    } changes[] = {
        {"camera moved",
         [&] {
             cam->GetGameObject()->GetTransform().Translate({0.3f, 0, 0});
         }},
        {"camera's parent turned",
         [&] {
             GameObject* parent = GameObject::Create("rig");
             cam->GetGameObject()->SetParent(parent);
             parent->GetTransform().Rotate({0, 4, 0});
         }},
        {"lens widened", [&] { cam->SetFieldOfView(cam->FieldOfView() + 5.0f); }},
        {"touch area moved",
         [&] {
             touch->GetTransform().Translate({0, 0, 0.4f}, Space::World);
         }},
        {"target area turned",
         [&] {
             target->GetTransform().Rotate({0, 6, 0});
         }},
        {"touch box grew",
         [&] {
             auto* box = touch->GetComponent<BoxCollider>();
             ASSERT_NE(box, nullptr);
             box->SetSize(box->Size() * glm::vec3(0.7f, 1.0f, 1.0f));
         }},
    };
    auto last = before;
    for (const Change& c : changes) {
        c.apply();
        const auto fresh = points(AutoplayAim(scene));
        EXPECT_NE(fresh, last) << c.what << " moves the aim";
        EXPECT_EQ(points(AutoplayAim(scene, memory)), fresh) << c.what;
        EXPECT_EQ(points(AutoplayAim(scene, memory)), fresh) << c.what << ", again";
        last = fresh;
    }
}

TEST_F(AutoplayAimTest, TheGoodPlayerLandsMostShotsOnAWalkingBoss) {
    User().CoinNum = 500;
    User().m_item_itm.fill(0);
    User().AddGameItem(ToInt(eGameItem::Unlimited), 1);
    User().AddGameItem(ToInt(eGameItem::Ice), 1);
    GetEngine().SetInput(std::make_unique<BotInputBackend>(
        std::make_unique<AutoplayBot>(5, AutoplayBot::Profile::Good), nullptr));
    GM().BossTimeStart();
    GameSeconds(6.0);  // the banner, the boss's entrance and its first idle wait
    GameObject* boss = SceneManager::Get().Find("/boss");
    ASSERT_NE(boss, nullptr);
    const auto& stats = PlayStats::Get().Current();
    const int64_t shots0 = static_cast<int64_t>(CoinLedger::Current().shots);
    const int64_t hits0 = stats.bossHits;
    float least = 1e9f, most = -1e9f;
    for (int i = 0; i < 60 * 12 && SceneManager::Get().Find("/boss"); ++i) {
        Frames(1);
        if (GameObject* b = SceneManager::Get().Find("/boss")) {
            least = std::min(least, b->GetTransform().Position().x);
            most = std::max(most, b->GetTransform().Position().x);
        }
    }
    const int64_t shots = static_cast<int64_t>(CoinLedger::Current().shots) - shots0;
    const int64_t hits = stats.bossHits - hits0;
    EXPECT_GT(most - least, 3.0f) << "the boss walked";
    // Unlimited shots help against a boss; ice on an empty field does not.
    EXPECT_EQ(User().m_item_itm[ToInt(eGameItem::Unlimited)], 0);
    EXPECT_EQ(User().m_item_itm[ToInt(eGameItem::Ice)], 1);
    ASSERT_GT(shots, 10);
    EXPECT_GT(static_cast<double>(hits) / static_cast<double>(shots), 0.6)
        << hits << " hits of " << shots << " shots";
    // The bot plays on after the boss is gone (and deleted) without touching it.
    GameSeconds(3.0);
    EXPECT_GT(static_cast<int64_t>(CoinLedger::Current().shots) - shots0, shots);
}

}  // namespace

namespace {

TEST_F(AutoplayAimTest, OutOfCoinsTheGoodPlayerBuysAPackWithItsCrystals) {
    User().CoinNum = 0;
    User().Cash = 12;  // the 10-crystal pack is the dearest it can pay for
    GetEngine().SetInput(std::make_unique<BotInputBackend>(
        std::make_unique<AutoplayBot>(5, AutoplayBot::Profile::Good), nullptr));
    GameSeconds(15.0);
    EXPECT_EQ(User().Cash, 2);
    EXPECT_EQ(PlayStats::Get().Current().coinsBought, 120);
    EXPECT_GT(User().CoinNum, 0);
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(Time::TimeScale(), 1.0f) << "the shop is closed again";
}

}  // namespace
