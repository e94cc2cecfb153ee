// Boards the jewel machine judges and what it pays for them, on the game scene's own machine,
// result line and coin queues.
#include <algorithm>
#include <string>
#include <vector>

#include "field/FieldFixture.h"
#include "platform/ui/UILabel.h"
#include "puzzle/JewelMachine.h"
#include "puzzle/JewelUnit.h"
#include "puzzle/PuzzleHitScript.h"

namespace {

using State = eJewelMachineState;

// One expected group. The test compares groups by position with m_setlist and m_setcount, so a
// case must list them in the order the machine reports them.
struct Group {
    int kind;
    int size;
};

struct BoardCase {
    const char* name;
    // Rows top to bottom, one digit (the jewel kind) per column.
    std::vector<std::string> rows;
    // Empty means more than no payout: the result line must stay hidden and the machine must go to
    // puzzling_end instead of puzzling_hit.
    std::vector<Group> groups;
    std::string line;
    // Expected order is the ring's coins first, then the overflow, as Queued() returns them. The
    // five-coin case leaves this empty because that coin shows up on the field instead.
    std::vector<eCoinType> queued;
    // Extra shower coins on top of the queued one: 1 for a group of four, 2 for five, and 0 from
    // six on, where the item is the whole prize.
    int shower;
    int fiveCoinsMade;
};

const std::vector<BoardCase>& Cases() {
    static const std::vector<BoardCase> cases = {
        {"no group", {"0123", "4567", "8012", "3456"}, {}, "", {}, 0, 0},
        {"an L of three",
         {"0012", "0345", "6781", "2345"},
         {{0, 3}},
         "Shower Coin",
         {eCoinType::eCoinType_coinshower},
         0,
         0},
        {"three touching only at corners", {"0123", "4056", "7803", "1240"}, {}, "", {}, 0, 0},
        {"two groups of one kind",
         {"1112", "3456", "7823", "1110"},
         {{1, 3}, {1, 3}},
         "Wall Coin, Wall Coin",
         {eCoinType::eCoinType_wall, eCoinType::eCoinType_wall},
         0,
         0},
        {"four: one shower coin more",
         {"2222", "3456", "7801", "3456"},
         {{2, 4}},
         "Ice Coin",
         {eCoinType::eCoinType_ice},
         1,
         0},
        {"five: two shower coins more",
         {"4444", "4567", "8012", "3567"},
         {{4, 5}},
         "Silver Coin",
         {eCoinType::eCoinType_2coin},
         2,
         0},
        {"six: the item instead of a coin",
         {"5555", "5567", "8012", "3467"},
         {{5, 6}},
         "Unlimited Shots",
         {eCoinType::Unlimited},
         0,
         0},
        {"a whole board of one kind",
         {"7777", "7777", "7777", "7777"},
         {{7, 16}},
         "Random Figure",
         {eCoinType::RandomItem},
         0,
         0},
        {"kind 6",
         {"6660", "1234", "5781", "2345"},
         {{6, 3}},
         "XP Coin",
         {eCoinType::eCoinType_10xp},
         0,
         0},
        {"kind 8",
         {"8880", "1234", "5671", "2345"},
         {{8, 3}},
         "XP Coin",
         {eCoinType::eCoinType_30xp},
         0,
         0},
        {"a five-coin is made from a coin on the field",
         {"3330", "1245", "6781", "2456"},
         {{3, 3}},
         "Five Coin",
         {},
         0,
         1},
    };
    return cases;
}

class JewelBoard : public FieldFixture {
protected:
    JewelMachine& Machine() { return *m_Gm->m_SlotMachine; }

    // Reads the waiting coins without taking them out. The ring has 10 places and equal indexes
    // mean it is empty; with start 8 and end 1 the loop visits 8, 9 and 0.
    std::vector<eCoinType> Queued() const {
        std::vector<eCoinType> out;
        for (int i = m_Gm->m_sc_s_idx; i != m_Gm->m_sc_e_idx; i = (i + 1) % 10) {
            out.push_back(m_Gm->m_sc_list[static_cast<size_t>(i)]);
        }
        out.insert(out.end(), m_Gm->m_sc_overflow.begin(), m_Gm->m_sc_overflow.end());
        return out;
    }

    // Coins stay on the field from case to case, so callers compare this count before and after a
    // payout rather than use it as it is.
    int FiveCoinsOnField() const {
        const auto coins = CoinsOnField();
        return static_cast<int>(std::count_if(coins.begin(), coins.end(), [](DropCoinScript* c) {
            return c->CoinType() == eCoinType::eCoinType_5coin;
        }));
    }

    // Clears what the previous case left in the queues and on the result line, so that each case
    // sees only its own payout. Coins on the field are left alone.
    void Reset() {
        m_Gm->m_sc_s_idx = m_Gm->m_sc_e_idx;
        m_Gm->m_sc_overflow.clear();
        m_Gm->m_showercoincount = 0;
        PuzzleHitScript& line = *Machine().m_puzzlehit;
        line.m_bShow = false;
        line.m_fEndTime = PuzzleHitScript::never;
        line.m_msg->SetText("");
        line.GetGameObject()->SetActive(false);
    }
};

TEST_F(JewelBoard, GroupsOfThreeOrMoreSideBySidePayWhatTheirKindAndSizeSay) {
    JewelMachine& m = Machine();
    ASSERT_NE(m.m_puzzlehit, nullptr);
    for (const BoardCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Reset();
        const int fiveBefore = FiveCoinsOnField();
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                // The machine's array takes the column first, the case's text the row first: in
                // "0012" as the top row, the 1 lands in m_jewelarray[2][0].
                m.m_jewelarray[x][y] = c.rows[y][x] - '0';
            }
        }
        // The board has settled: evaluation is due.
        m.m_machinestate = State::eJewelMachine_puzzling;
        // A deadline already past lets the single Update below judge the board, with no frames to
        // run in between.
        m.m_nexttime = Now() - 1.0f;
        m.Update(Now());

        // The machine's entries are read only up to the expected number of groups, so an extra
        // group would go unseen without this check.
        ASSERT_EQ(m.m_PickupCount, static_cast<int>(c.groups.size()));
        int marked = 0;
        for (size_t g = 0; g < c.groups.size(); ++g) {
            EXPECT_EQ(m.m_setlist[g], c.groups[g].kind);
            EXPECT_EQ(m.m_setcount[g], c.groups[g].size);
            marked += c.groups[g].size;
        }
        int hit = 0;
        for (int i = 0; i < 16; ++i) {
            // The jewel list runs row by row, so i = 6 is column 2, row 1. An entry above zero
            // marks a jewel that belongs to a group.
            const bool inGroup = m.m_jewelinfos[i % 4][i / 4] > 0;
            hit += inGroup;
            // Matched jewels spin, the others wait.
            EXPECT_EQ(m.m_jewellist[i]->m_tweenstatus == eTweenStatus::rotatez, inGroup) << i;
        }
        // Holds the marks against the group sizes: two groups of three must mark exactly 6 jewels,
        // so a stray or missing mark fails even when the groups themselves are right.
        EXPECT_EQ(hit, marked);
        const PuzzleHitScript& line = *m.m_puzzlehit;
        EXPECT_EQ(line.m_bShow, !c.groups.empty());
        EXPECT_EQ(line.m_msg->Text(), c.line);
        EXPECT_EQ(m.m_machinestate, c.groups.empty() ? State::eJewelMachine_puzzling_end
                                                     : State::eJewelMachine_puzzling_hit);

        // Paid when the hit animation is over.
        m.Update(Now() + 10.0f);
        // Only the time passed to Update jumps ahead. No frame of the scene runs between Reset and
        // this check, so the coins are still in the queue.
        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(m_Gm->m_showercoincount, c.shower);
        EXPECT_EQ(FiveCoinsOnField() - fiveBefore, c.fiveCoinsMade);
    }
}

TEST_F(JewelBoard, TheTutorialBoardIsDealtOnceAndHoldsOneGroupOfThree) {
    JewelMachine& m = Machine();
    m.DoLeverTutorial();
    EXPECT_EQ(m.m_machinestate, State::eJewelMachine_puzzling);
    // Column 3 from the bottom: its first three jewels are kind 3.
    EXPECT_EQ(m.m_jewelarray[3][3], 3);
    // Row 0 is the top, so this is the jewel above the three of kind 3; being kind 7, it keeps the
    // group from growing to four.
    EXPECT_EQ(m.m_jewelarray[3][0], 7);
    const int dealt = m.m_record.deals;
    m.DoLeverTutorial();
    // The second call must leave the deal count unchanged.
    EXPECT_EQ(m.m_record.deals, dealt);
    // Judges the dealt board directly instead of waiting for Update; this call fills the group
    // lists checked below.
    ASSERT_TRUE(m.checkPuzzle());
    EXPECT_EQ(m.m_PickupCount, 1);
    EXPECT_EQ(m.m_setlist[0], 3);
    EXPECT_EQ(m.m_setcount[0], 3);
}

}  // namespace
