#pragma once
// The game's own random generator (WELL512, seeded by L'Ecuyer's congruential generator) for the
// draws that decide play. One process-wide state; main thread only, not locked.
//
// Until Startup() the state is all zeros and every draw is 0 (RangeUnit 0.0, RangeSymmetric
// -1.0). Each range call consumes exactly one raw step, so the same seed ticks give the same
// sequence of results whatever the mix of calls. Integer ranges exclude their upper end, float
// ranges include it; floats take one of 32768 evenly spaced values.
#include <array>
#include <cstdint>

class WellRandom {
public:
    WellRandom() = delete;

    // Reseeds the 16 words from engine::Clock::SeedTicks(); the index is kept.
    static void Startup();

    // One raw WELL512 step, 0 to 2^32 - 1.
    static uint32_t Range();
    // 0 to maxValue - 1. maxValue <= 0 is a caller bug: reported on stderr, gives 0.
    static int Range(int maxValue);
    // minValue to maxValue - 1. maxValue <= minValue is reported on stderr and gives minValue.
    static int Range(int minValue, int maxValue);
    // 0.0 to 1.0.
    static float RangeUnit();
    // -1.0 to 1.0.
    static float RangeSymmetric();
    // 0.0 to maxValue (pass a float: Range(5.0f)).
    static float Range(float maxValue);
    // minValue to maxValue.
    static float Range(float minValue, float maxValue);

    // Test hooks. ResetState() puts back the all-zero state of static initialisation.
    static void ResetState();
    static const std::array<uint32_t, 16>& State() { return m_well512_state; }
    static uint32_t Index() { return m_well512_index; }

private:
    static void Seed(int64_t ticks);

    static std::array<uint32_t, 16> m_well512_state;
    static uint32_t m_well512_index;
};
