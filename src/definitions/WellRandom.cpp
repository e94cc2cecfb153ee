#include "definitions/WellRandom.h"

#include <bit>
#include <cstdio>

#include "platform/time/Clock.h"

std::array<uint32_t, 16> WellRandom::m_well512_state{};
uint32_t WellRandom::m_well512_index = 0;

namespace {

// The single-precision numbers nearest 1/32767 and 2/32767, so that r = 32767 maps to 1.0.
constexpr float kUnitStep = std::bit_cast<float>(uint32_t{0x38000100});
constexpr float kSymmetricStep = std::bit_cast<float>(uint32_t{0x38800100});

// Forces rounding to float between a multiply and an add: a fused multiply-add (which compilers
// may emit on CPUs that have one) would change low bits and so the game between platforms.
float Rounded(float value) {
    volatile float stored = value;
    return stored;
}

int32_t DrawNonNegative() {
    return static_cast<int32_t>(WellRandom::Range() & 0x7FFFFFFFu);
}

}  // namespace

void WellRandom::Startup() {
    Seed(engine::Clock::SeedTicks());
}

void WellRandom::Seed(int64_t ticks) {
    // Low 32 bits as signed (modular conversion, defined in C++20).
    int32_t x = static_cast<int32_t>(static_cast<uint32_t>(ticks));
    for (uint32_t& word : m_well512_state) {
        // Truncating / and %; both products stay within +-2147438916 for every int32 x (checked
        // exhaustively), and the signs of the two terms agree, so nothing overflows.
        x = (x % 52774) * 40692 - (x / 52774) * 3791;
        if (x < 0) {
            x += 2147483399;
        }
        word = static_cast<uint32_t>(x);
    }
}

uint32_t WellRandom::Range() {
    auto& s = m_well512_state;
    uint32_t i = m_well512_index;
    uint32_t a = s[i];
    uint32_t c = s[(i + 13) & 15];
    const uint32_t b = a ^ c ^ (a << 16) ^ (c << 15);
    c = s[(i + 9) & 15];
    c ^= c >> 11;
    a = s[i] = b ^ c;
    const uint32_t d = a ^ ((a << 5) & 0xDA442D24u);
    i = (i + 15) & 15;
    a = s[i];
    s[i] = a ^ b ^ d ^ (a << 2) ^ (b << 18) ^ (c << 28);
    m_well512_index = i;
    return s[i];
}

int WellRandom::Range(int maxValue) {
    const int32_t draw = DrawNonNegative();
    if (maxValue <= 0) {
        std::fprintf(stderr, "WellRandom::Range(%d): the bound must be positive; returning 0\n",
                     maxValue);
        return 0;
    }
    return draw % maxValue;
}

int WellRandom::Range(int minValue, int maxValue) {
    const int64_t draw = DrawNonNegative();
    // The span of two ints can exceed int; the result minValue + (draw % span) cannot.
    const int64_t span = int64_t{maxValue} - int64_t{minValue};
    if (span <= 0) {
        std::fprintf(stderr, "WellRandom::Range(%d, %d): the range is empty; returning %d\n",
                     minValue, maxValue, minValue);
        return minValue;
    }
    return static_cast<int>(minValue + draw % span);
}

float WellRandom::RangeUnit() {
    return static_cast<float>(Range(32768)) * kUnitStep;
}

float WellRandom::RangeSymmetric() {
    return Rounded(static_cast<float>(Range(32768)) * kSymmetricStep) - 1.0f;
}

float WellRandom::Range(float maxValue) {
    return RangeUnit() * maxValue;
}

float WellRandom::Range(float minValue, float maxValue) {
    return Rounded((maxValue - minValue) * RangeUnit()) + minValue;
}

void WellRandom::ResetState() {
    m_well512_state.fill(0);
    m_well512_index = 0;
}
