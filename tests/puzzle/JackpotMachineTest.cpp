// The roulette on its own: a pull draws one of the 18 slots, uniformly, and a second pull is
// refused until the spin has ended and the machine has been reset.
#include <array>

#include "definitions/WellRandom.h"
#include "profile/ProfileFixture.h"
#include "puzzle/JackpotMachine.h"

namespace {

using JackpotMachineTest = ProfileFixture;

TEST_F(JackpotMachineTest, APullIsRefusedWhileSpinningAndUntilTheNextInit) {
    WellRandom::Startup();
    JackpotMachine m;  // no wheel: it still draws and times the spin
    m.DoLever(100.0f);
    const int slot = m.SelectSlot();
    EXPECT_EQ(m.m_machinestate, eJackpotMachineState::eJackpotState_ing);
    m.DoLever(101.0f);
    EXPECT_EQ(m.m_record.spins, 1);
    m.Update(110.9f);
    EXPECT_FALSE(m.bEnd());
    m.Update(111.1f);  // 10 s of spin and a second of rest
    EXPECT_TRUE(m.bEnd());
    EXPECT_EQ(m.m_machinestate, eJackpotMachineState::eJackpotState_none);
    m.DoLever(112.0f);
    EXPECT_EQ(m.m_record.spins, 1);
    EXPECT_EQ(m.SelectSlot(), slot);
    m.Init();
    EXPECT_FALSE(m.bEnd());
    m.DoLever(113.0f);
    EXPECT_EQ(m.m_record.spins, 2);
}

// A fair draw's count of one slot strays by sqrt(17 n) / 18: 3 % of the expected count at
// 18,000 spins, so some slot would often miss a 5 % bound by chance alone; at 180,000 spins
// 5 % is five of those strays, and only a biased draw misses it.
TEST_F(JackpotMachineTest, EverySlotComesUpOnceInEighteenSpinsWithinFivePercent) {
    WellRandom::Startup();
    JackpotMachine m;
    constexpr int kSpins = 180000;
    std::array<int, JackpotMachine::slotitem_max> counts{};
    float now = 0.0f;
    for (int i = 0; i < kSpins; ++i) {
        m.Init();
        m.DoLever(now);
        ++counts[static_cast<size_t>(m.SelectSlot())];
        now += 12.0f;
        m.Update(now);
        ASSERT_TRUE(m.bEnd());
    }
    for (int slot = 0; slot < JackpotMachine::slotitem_max; ++slot) {
        EXPECT_NEAR(counts[static_cast<size_t>(slot)], kSpins / 18, kSpins / 18 * 0.05)
            << "slot " << slot;
    }
}

}  // namespace
