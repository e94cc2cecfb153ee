// The jewel machine's pace on the game scene's field: how long a deal takes, how pulls wait,
// and that the board stands still when the field's time does.
#include <vector>

#include "field/FieldFixture.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"
#include "puzzle/JewelMachine.h"
#include "puzzle/JewelUnit.h"
#include "puzzle/PuzzleHitScript.h"

namespace {

using State = eJewelMachineState;

const JewelMachine::Board kNoGroup = {{{0, 4, 8, 3}, {1, 5, 0, 4}, {2, 6, 1, 5}, {3, 7, 2, 6}}};
// Kind 1 along the top row.
const JewelMachine::Board kOneGroup = {{{1, 4, 8, 3}, {1, 5, 0, 4}, {1, 6, 1, 5}, {3, 7, 2, 6}}};

class JewelMachineTiming : public FieldFixture {
protected:
    void SetUp() override {
        FieldFixture::SetUp();
        ClearField();  // no coin pays out and pulls the lever by itself
        Frames(1);
    }
    JewelMachine& Machine() { return *m_Gm->m_SlotMachine; }

    // Pulls once on an idle machine and plays the deal with the given board; the game time
    // from the deal to the machine's return to idle.
    float TimeOneDeal(const JewelMachine::Board& board) {
        JewelMachine& m = Machine();
        m.DoLever();
        Frames(1);  // the deal
        EXPECT_EQ(m.m_machinestate, State::eJewelMachine_puzzling);
        const float dealt = Now();
        m.m_jewelarray = board;
        for (int i = 0; i < 60 * 10 && m.m_machinestate != State::eJewelMachine_none; ++i) {
            Frames(1);
        }
        EXPECT_EQ(m.m_machinestate, State::eJewelMachine_none);
        return Now() - dealt;
    }
};

TEST_F(JewelMachineTiming, ADealTakesThreeSecondsWithoutAGroupAndFourPointEightWithOne) {
    const float frame = 1.0f / 60.0f;
    // Each wait ends in the first frame after its time, so a deal runs up to a frame per wait
    // longer.
    const float plain = TimeOneDeal(kNoGroup);
    EXPECT_GE(plain, 3.0f);
    EXPECT_LE(plain, 3.0f + 2 * frame + 1e-3f);
    const float paid = TimeOneDeal(kOneGroup);
    EXPECT_GE(paid, 4.8f);
    EXPECT_LE(paid, 4.8f + 3 * frame + 1e-3f);
    EXPECT_EQ(Machine().m_record.deals, 2);
    EXPECT_EQ(Machine().m_record.groups, 1);
}

TEST_F(JewelMachineTiming, PullsWaitUpToSevenAndAreDealtOneAfterTheOther) {
    JewelMachine& m = Machine();
    engine::UIPanel& door = *m.m_door;
    EXPECT_EQ(door.State(), engine::PanelState::Dismissed);  // closed while idle
    m.DoLever();
    // The first pull counts as waiting until the next step deals its board.
    EXPECT_EQ(m.m_machinestate, State::eJewelMachine_puzzling_start);
    EXPECT_EQ(m.m_dolever, 1);
    EXPECT_EQ(door.CurrentTransition(), engine::PanelTransition::Show);
    Frames(1);
    EXPECT_EQ(m.m_dolever, 0);
    for (int i = 0; i < 10; ++i) {
        m.DoLever();
    }
    EXPECT_EQ(m.m_dolever, 7);
    EXPECT_EQ(m.m_record.lostpulls, 3);

    // The waiting pulls are dealt one after the other without closing the door.
    int deals = m.m_record.deals;
    for (int i = 0; i < 60 * 60 && m.m_machinestate != State::eJewelMachine_none; ++i) {
        EXPECT_NE(door.CurrentTransition(), engine::PanelTransition::Dismiss);
        Frames(1);
    }
    EXPECT_EQ(m.m_record.deals - deals, 7);
    EXPECT_EQ(m.m_dolever, 0);
    EXPECT_EQ(door.CurrentTransition(), engine::PanelTransition::Dismiss);
    deals = m.m_record.deals;
    Frames(120);
    EXPECT_EQ(m.m_record.deals, deals);
}

TEST_F(JewelMachineTiming, TheBoardStandsStillAtTimeScaleZeroAndDuringTheJackpot) {
    JewelMachine& m = Machine();
    m.DoLever();
    Frames(3);  // dealt; the jewels are on their way down
    ASSERT_EQ(m.m_machinestate, State::eJewelMachine_puzzling);
    std::vector<glm::vec3> where;
    for (JewelUnit* u : m.m_jewellist) {
        where.push_back(u->GetTransform().LocalPosition());
    }
    const float due = m.m_nexttime;

    engine::Time::SetTimeScale(0.0f);
    Frames(240);
    EXPECT_EQ(m.m_machinestate, State::eJewelMachine_puzzling);
    EXPECT_EQ(m.m_nexttime, due);
    for (size_t i = 0; i < where.size(); ++i) {
        EXPECT_EQ(m.m_jewellist[i]->GetTransform().LocalPosition(), where[i]) << "jewel " << i;
    }
    engine::Time::SetTimeScale(1.0f);

    for (eGameManagerStatus s :
         {eGameManagerStatus::GamePlayToJackPot, eGameManagerStatus::JackPot}) {
        m_Gm->m_status = s;
        Frames(240);
        EXPECT_EQ(m.m_machinestate, State::eJewelMachine_puzzling) << ToInt(s);
        EXPECT_EQ(m.m_nexttime, due);
    }
    m_Gm->m_status = eGameManagerStatus::GamePlay;
    Frames(1);
    EXPECT_NE(m.m_machinestate, State::eJewelMachine_puzzling);  // long overdue: evaluated
}

TEST_F(JewelMachineTiming, AMatchedJewelSpinsThenShrinksToNothing) {
    JewelMachine& m = Machine();
    m.DoLever();
    Frames(1);
    m.m_jewelarray = kOneGroup;
    while (m.m_machinestate == State::eJewelMachine_puzzling) {
        Frames(1);
    }
    JewelUnit& matched = *m.m_jewellist[0];
    JewelUnit& other = *m.m_jewellist[5];
    PuzzleHitScript& line = *m.m_puzzlehit;
    EXPECT_TRUE(line.m_bShow);
    EXPECT_EQ(matched.m_tweenstatus, eTweenStatus::rotatez);
    Frames(30);  // half a second: half a turn
    EXPECT_NEAR(glm::degrees(glm::angle(matched.GetTransform().LocalRotation())), 180.0f, 7.0f);
    Frames(60);
    EXPECT_EQ(matched.m_tweenstatus, eTweenStatus::hitsize);
    EXPECT_LT(matched.m_sprite->Size().x, JewelUnit::jewelsize);
    Frames(50);
    EXPECT_EQ(matched.m_sprite->Size(), glm::vec2(0.0f));
    // Every jewel leaves the board, shrunk or not.
    EXPECT_EQ(matched.m_tweenstatus, eTweenStatus::moveto);
    EXPECT_EQ(matched.m_tweenpos_t, m.m_endpos[0]);
    EXPECT_EQ(other.m_sprite->Size(), glm::vec2(JewelUnit::jewelsize));
    // The result line went away 1.5 s after it had appeared.
    EXPECT_FALSE(line.m_bShow);
    RunFor(0.5f);
    EXPECT_FALSE(line.GetGameObject()->ActiveSelf());
}

}  // namespace
