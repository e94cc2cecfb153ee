#include "platform/core/Random.h"

namespace engine {
namespace {

// xoshiro128** with a splitmix64 seeding: small, fast, and the same on every platform.
struct State {
    uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
};

State& Get() {
    static State state;
    return state;
}

uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(uint64_t seed) {
    State& st = Get();
    const uint64_t a = SplitMix(seed);
    const uint64_t b = SplitMix(seed);
    st.s[0] = static_cast<uint32_t>(a);
    st.s[1] = static_cast<uint32_t>(a >> 32);
    st.s[2] = static_cast<uint32_t>(b);
    st.s[3] = static_cast<uint32_t>(b >> 32);
    if ((st.s[0] | st.s[1] | st.s[2] | st.s[3]) == 0) {
        st.s[0] = 1;
    }
}

uint32_t Random::NextU32() {
    uint32_t* s = Get().s;
    const uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the mapping unbiased enough for spans this small and avoids modulo.
    const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
    return static_cast<int>(minInclusive + static_cast<int64_t>(r));
}

float Random::Value() {
    // 24 bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(NextU32() >> 8) * (1.0f / 16777215.0f);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float v = Value();
    // Rounding must not keep the upper end out of reach.
    return v >= 1.0f ? maxInclusive : minInclusive + (maxInclusive - minInclusive) * v;
}

}  // namespace engine
