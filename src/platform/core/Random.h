#pragma once
// The engine's uniform random source (for draws that do not decide play). Integer ranges
// exclude the upper end, float ranges include both ends. Seeded from the clock at start-up
// unless a seed is given (--seed), so a seeded run repeats. Main thread only.
#include <cstdint>

namespace engine {

class Random {
public:
    static void InitState(uint64_t seed);
    // min .. max-1; returns min when max <= min.
    static int Range(int minInclusive, int maxExclusive);
    // min .. max, both reachable.
    static float Range(float minInclusive, float maxInclusive);
    // 0 .. 1, both reachable.
    static float Value();
    static uint32_t NextU32();
};

}  // namespace engine
