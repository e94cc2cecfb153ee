// The jackpot event on the real game scene: its timeline on the two clocks, where the wheel
// comes to rest, what every prize grants and when, and the empty gauge afterwards.
#include <array>
#include <cmath>
#include <optional>
#include <set>
#include <string>

#include "definitions/GlobalData.h"
#include "platform/render/Camera.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIProgressBar.h"
#include "puzzle/JackpotMachine.h"
#include "puzzle/JewelMachine.h"
#include "scenes/GameSceneFixture.h"

namespace {

using engine::GameObject;

constexpr float kFrame = 1.0f / 60.0f;

// What the event has shown and granted at the end of one frame.
struct Moment {
    double real = 0.0;
    double game = 0.0;
    int coins = 0;
    std::array<int, 8> items{};
    int shower = 0;
    float gauge = 0.0f;
    std::string coinLabel;
    std::string prizeText;
};

// The first frame of each step of one event, from the frame in which it began.
struct EventRun {
    Moment start;
    std::optional<Moment> curtainsClose, roulette, lever, result, curtainsCloseAgain, back,
        curtainsHidden;
    Moment beforeResult, beforeHidden;
};

class JackpotEvent : public GameSceneFixture {
protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        QuietField();
    }

    // No coin left to pay out, nothing raining: what the field does then is the event's.
    void QuietField() {
        for (GameObject* g : engine::SceneManager::Get().FindGameObjectsWithTag("t_coin")) {
            GM().FallObject(g, false);
        }
        GM().m_showercoincount = 0;
    }

    static JackpotMachine& Roulette() { return *Scene()->m_JackpotMachine; }
    static bool Active(GameObject* g) { return g && g->ActiveSelf(); }
    static std::string LabelText(GameObject* root, std::string_view child) {
        GameObject* g = root ? root->FindChild(child) : nullptr;
        auto* label = g ? g->GetComponent<engine::UILabel>() : nullptr;
        return label ? label->Text() : std::string("(no label)");
    }

    static Moment Take() {
        Moment m;
        m.real = engine::Time::RealTimeSinceStartup();
        m.game = engine::Time::GameTime();
        m.coins = User().CoinNum;
        for (size_t i = 0; i < m.items.size(); ++i) {
            m.items[i] = User().GetItemList()[i];
        }
        m.shower = GM().m_showercoincount;
        m.gauge = User().JackPotPoint;
        m.coinLabel = GM().m_uiUserCoin ? GM().m_uiUserCoin->Text() : "(no label)";
        m.prizeText = LabelText(Scene()->m_jackPanel, "jackpottext2");
        return m;
    }

    // Fills the gauge and plays the whole event, frame by frame, until the curtains are put
    // away. With a slot given, the roulette is made to land on it while it spins.
    EventRun RunEvent(std::optional<int> slot = std::nullopt) {
        EventRun run;
        GM().addJackPotPoint(true);
        Frames(1);  // the frame update hands the field over
        EXPECT_EQ(GM().m_status, eGameManagerStatus::GamePlayToJackPot);
        run.start = Take();
        SceneGameWithPuzzle& scene = *Scene();
        for (int i = 0; i < 60 * 40 && !run.curtainsHidden; ++i) {
            const Moment before = Take();
            Frames(1);
            const Moment now = Take();
            const bool jackpot = scene.m_status == eGameStatus::eGameStatus_JackPot;
            if (!run.curtainsClose && Active(scene.m_curtain_l) && Active(scene.m_curtain_r)) {
                run.curtainsClose = now;
            }
            if (!run.roulette && jackpot) {
                run.roulette = now;
            }
            if (!run.lever &&
                Roulette().m_machinestate == eJackpotMachineState::eJackpotState_ing) {
                run.lever = now;
                if (slot) {
                    Roulette().m_selectslot = *slot;
                }
            }
            if (jackpot && !run.result && scene.m_JackPotFrameIndex == 2) {
                run.result = Take();  // after the label has been written
                run.beforeResult = before;
            }
            if (jackpot && !run.curtainsCloseAgain && scene.m_JackPotFrameIndex == 3) {
                run.curtainsCloseAgain = now;
            }
            if (run.roulette && !run.back && !jackpot) {
                run.back = now;
            }
            if (run.back && !Active(scene.m_curtain_l) && !Active(scene.m_curtain_r)) {
                run.curtainsHidden = now;
                run.beforeHidden = before;
            }
        }
        EXPECT_TRUE(run.curtainsHidden) << "the event did not end";
        return run;
    }
};

// Seconds from the event's start (real time; game time runs with it until the roulette) at
// which each step's first frame comes; each wait ends in the first frame after its time.
void ExpectAt(const std::optional<Moment>& m, const Moment& start, double expected,
              const char* step) {
    ASSERT_TRUE(m.has_value()) << step << " never came";
    EXPECT_GE(m->real - start.real, expected - 1e-3) << step;
    EXPECT_LE(m->real - start.real, expected + 6 * kFrame) << step;
}

TEST_F(JackpotEvent, RunsOnGameTimeUntilTheRouletteAndOnRealTimeDuringIt) {
    SceneGameWithPuzzle& scene = *Scene();
    const glm::vec3 bannerHome = scene.m_evtJackPotInitPos;
    const EventRun run = RunEvent();
    const Moment& s = run.start;
    ExpectAt(run.curtainsClose, s, 1.0, "curtains close");
    ExpectAt(run.roulette, s, 3.0, "roulette on screen");
    ExpectAt(run.lever, s, 3.5, "lever pulled");
    ExpectAt(run.result, s, 14.5, "result shown");
    ExpectAt(run.curtainsCloseAgain, s, 17.5, "curtains close again");
    ExpectAt(run.back, s, 18.1, "back on the field");
    ExpectAt(run.curtainsHidden, s, 18.9, "curtains put away");
    if (!run.roulette || !run.back || !run.curtainsHidden) {
        return;
    }
    // Game time: 3 s to the roulette, standing still during it, 0.8 s more to the end.
    EXPECT_NEAR(run.roulette->game - s.game, 3.0, 6 * kFrame);
    EXPECT_NEAR(run.back->game, run.roulette->game, 2 * kFrame);
    EXPECT_NEAR(run.curtainsHidden->game - run.back->game, 0.8, 2 * kFrame);

    // Back on the field: its camera, its time, its play panel, the banners put back.
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_EQ(GM().m_status, eGameManagerStatus::GamePlay);
    EXPECT_TRUE(Active(scene.m_maincamera.Get()));
    EXPECT_FALSE(Active(scene.m_jpotcamera.Get()));
    EXPECT_FALSE(Active(scene.m_evtJackPot));
    EXPECT_EQ(scene.m_evtJackPot->GetTransform().LocalPosition(), bannerHome);
    EXPECT_EQ(scene.m_evtJackPot->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_FALSE(Active(scene.m_evtRoulletteChance));
    EXPECT_FALSE(Active(scene.m_jackPanel));
    EXPECT_FALSE(GlobalData::GetManager()->bInputDisable);
}

TEST_F(JackpotEvent, TheRouletteHoldsTheFieldAndTakesTheScreen) {
    SceneGameWithPuzzle& scene = *Scene();
    GM().addJackPotPoint(true);
    Frames(1);
    // The start: input locked, the banner zooming in, the gauge hidden.
    EXPECT_TRUE(GlobalData::GetManager()->bInputDisable);
    EXPECT_TRUE(Active(scene.m_evtJackPot));
    EXPECT_FALSE(Active(GameManager::BarObject(GM().m_uiJackPotBar)));
    // The opening steps run on game time: stopped time holds them.
    engine::Time::SetTimeScale(0.0f);
    Frames(120);
    EXPECT_FALSE(Active(scene.m_curtain_l)) << "the curtains closed while time stood still";
    engine::Time::SetTimeScale(1.0f);
    for (int i = 0; i < 60 * 4 && scene.m_status != eGameStatus::eGameStatus_JackPot; ++i) {
        Frames(1);
    }
    ASSERT_EQ(scene.m_status, eGameStatus::eGameStatus_JackPot);
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(GM().m_status, eGameManagerStatus::JackPot);
    EXPECT_FALSE(Active(scene.m_maincamera.Get()));
    EXPECT_TRUE(Active(scene.m_jpotcamera.Get()));
    EXPECT_FALSE(Active(GM().m_playPanel));
    EXPECT_FALSE(GlobalData::GetManager()->bInputDisable) << "input comes back on the roulette";
    EXPECT_TRUE(Active(scene.m_evtRoulletteChance));
    // Real time moves the roulette on; the field, its jewels and its coins wait.
    const double game = engine::Time::GameTime();
    const int deals = GM().m_SlotMachine->m_record.deals;
    Frames(60);
    EXPECT_EQ(Roulette().m_machinestate, eJackpotMachineState::eJackpotState_ing);
    EXPECT_EQ(engine::Time::GameTime(), game);
    EXPECT_EQ(GM().m_SlotMachine->m_record.deals, deals);
}

// From the reset that starts every event, the wheel comes to rest with the drawn slot at
// -20 x slot degrees about its y axis, and the body swings 70 degrees about its z axis.
TEST_F(JackpotEvent, TheWheelRestsAtMinusTwentyDegreesASlot) {
    JackpotMachine& m = Roulette();
    ASSERT_NE(m.m_gameobject, nullptr);
    ASSERT_NE(m.m_rootobject, nullptr);
    Scene()->m_jpotcamera.Get()->SetActive(true);  // tweens move only active objects
    engine::Time::SetTimeScale(0.0f);              // the wheel turns on real time
    std::set<int> seen;
    for (int spin = 0; spin < 400 && seen.size() < JackpotMachine::slotitem_max; ++spin) {
        m.Init();
        m.DoLever(static_cast<float>(engine::Time::RealTimeSinceStartup()));
        for (int i = 0; i < 100 && !m.bEnd(); ++i) {
            Frames(1, 0.25f);
            m.Update(static_cast<float>(engine::Time::RealTimeSinceStartup()));
        }
        ASSERT_TRUE(m.bEnd());
        const int slot = m.SelectSlot();
        seen.insert(slot);
        const glm::quat want = engine::Transform::QuatFromEuler(
            glm::vec3(0.0f, -JackpotMachine::slotrot_unit * static_cast<float>(slot), 0.0f));
        EXPECT_GT(std::abs(glm::dot(m.m_gameobject->GetTransform().LocalRotation(), want)),
                  1.0f - 1e-5f)
            << "slot " << slot;
        const glm::quat body =
            m.m_initRootRot * engine::Transform::QuatFromEuler(glm::vec3(0.0f, 0.0f, 70.0f));
        EXPECT_GT(std::abs(glm::dot(m.m_rootobject->GetTransform().LocalRotation(), body)),
                  1.0f - 1e-5f);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(JackpotMachine::slotitem_max));
}

struct Prize {
    int slot;
    int coins;   // added to the stock at the result
    int item;    // eGameItem owned one more at the result, or -1
    int shower;  // coins rained onto the field once the curtains reopen
    const char* shown;
};

// Items by eGameItem: Ice 0, Wall 1, Unlimited 2, MultiShot 3, DoubleShot 4, Lucky 5,
// RandomItem 6, DoubleCoin 7.
constexpr Prize kPrizes[] = {
    {0, 10, -1, 0, "10 Coins"},        {1, 20, -1, 0, "20 Coins"},
    {2, 50, -1, 0, "50 Coins"},        {3, 100, -1, 0, "100 Coins"},
    {4, 200, -1, 0, "200 Coins"},      {5, 300, -1, 0, "300 Coins"},
    {6, 400, -1, 0, "400 Coins"},      {7, 0, -1, 20, "Coin Shower 20"},
    {8, 0, -1, 30, "Coin Shower 30"},  {9, 0, -1, 40, "Coin Shower 40"},
    {10, 0, -1, 50, "Coin Shower 50"}, {11, 0, 1, 0, "Side Walls x 1"},
    {12, 0, 4, 0, "Double Shot x 1"},  {13, 0, 3, 0, "Multi Shot x 1"},
    {14, 0, 0, 0, "Ice Floor x 1"},    {15, 0, 2, 0, "Unlimited Shots x 1"},
    {16, 0, 7, 0, "Double Coin x 1"},  {17, 0, 6, 0, "Random Figure x 1"},
};

TEST_F(JackpotEvent, EveryPrizeGrantsItsCoinsAndItemsAtTheResultAndItsShowerAfterwards) {
    for (const Prize& p : kPrizes) {
        SCOPED_TRACE("slot " + std::to_string(p.slot));
        QuietField();
        GM().SetUIIndicator(GameManager::kUICoin);
        Frames(1);
        const EventRun run = RunEvent(p.slot);
        ASSERT_TRUE(run.result && run.curtainsHidden);
        const Moment& before = run.beforeResult;
        const Moment& at = *run.result;
        EXPECT_EQ(Scene()->m_JackPotSelectSlot, p.slot);
        EXPECT_EQ(at.prizeText, p.shown);

        // At the result: the coins and the item, the gauge emptied, nothing rains yet, and
        // the coin counter waits for the field.
        EXPECT_EQ(at.coins - before.coins, p.coins);
        for (size_t i = 0; i < at.items.size(); ++i) {
            EXPECT_EQ(at.items[i] - before.items[i], static_cast<int>(i) == p.item ? 1 : 0)
                << "item " << i;
        }
        EXPECT_EQ(at.gauge, 0.0f);
        EXPECT_EQ(at.shower, 0);
        EXPECT_EQ(at.coinLabel, before.coinLabel);

        // The shower starts when the curtains are put away, and not before.
        EXPECT_EQ(run.beforeHidden.shower, 0);
        EXPECT_EQ(run.curtainsHidden->shower, p.shower);
        EXPECT_EQ(run.curtainsHidden->coins, run.beforeHidden.coins);
        Frames(1);
        EXPECT_EQ(GM().m_uiUserCoin->Text(), std::to_string(User().CoinNum));

        // The state dump's record of the event says the same.
        ASSERT_FALSE(Roulette().m_record.prizes.empty());
        const JackpotMachine::Record::Prize& said = Roulette().m_record.prizes.back();
        EXPECT_EQ(said.slot, p.slot);
        EXPECT_EQ(said.coins, p.coins);
        EXPECT_EQ(said.item, p.item);
        EXPECT_EQ(said.shower, p.shower);

        // The gauge shows empty again.
        EXPECT_EQ(User().JackPotPoint, 0.0f);
        EXPECT_TRUE(Active(GameManager::BarObject(GM().m_uiJackPotBar)));
        EXPECT_EQ(GM().m_uiJackPotBar->Value(), 0.0f);
    }
}

}  // namespace
