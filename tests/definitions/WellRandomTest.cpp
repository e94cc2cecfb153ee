// Known answers made by tools/well512_reference.py, an independent Python model of the generator
// written from its description (run `python3 tools/well512_reference.py`; the upper-end seed
// comes from its `--find-max` search).
#include "definitions/WellRandom.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/time/Clock.h"

namespace {

// Drives the WellRandom generator from fixed clock ticks and compares its state, raw draws and
// range results with tables of expected numbers. The generator's state is static, so SetUp clears
// it before a test and TearDown clears it again along with the fixed ticks. SeedFrom sets the
// ticks and runs Startup, after which the sequence of draws is fully determined. Tests that need a
// sequence from its start more than once call ResetState before SeedFrom.
class WellRandomTest : public ::testing::Test {
protected:
    void SetUp() override { WellRandom::ResetState(); }
    void TearDown() override {
        WellRandom::ResetState();
        engine::Clock::SetSeedTicks(std::nullopt);
    }

    // The ticks have to be set before Startup, which seeds from them. The index is not touched
    // here, so a generator that has already drawn needs ResetState first to reproduce a table.
    static void SeedFrom(int64_t ticks) {
        engine::Clock::SetSeedTicks(ticks);
        WellRandom::Startup();
    }
};

struct SeedCase {
    const char* name;
    int64_t ticks;
    // The sixteen words right after Startup, before a draw. Each follows from the one before: seed
    // 1 gives 40692, then 40692 * 40692 = 1655838864.
    std::array<uint32_t, 16> state;
    // Twenty draws are more than the sixteen words of state, so the run also covers the index
    // wrapping round.
    std::array<uint32_t, 20> raw;
};

// zero: x = 0 stays 0, the all-zero state. posLow/negLow: 2022 dates whose low 32 bits are
// positive / negative as int32. intMin and allOnes: low 32 bits INT32_MIN and -1. high: bits
// above 32 are ignored, so it equals "one".
const SeedCase kSeedCases[] = {
    {"zero",
     0LL,
     {0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u},
     {0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u, 0u}},
    {"one",
     1LL,
     {40692u, 1655838864u, 2103410263u, 1872071452u, 652912057u, 1780294415u, 535353314u,
      525453832u, 1422611300u, 1336516156u, 498340277u, 1924298326u, 2007787254u, 2020508212u,
      2118231989u, 1554910725u},
     {3803345982u, 2867264367u, 1780911061u, 355653334u,  1233635205u, 1544171148u, 2496117313u,
      2491337324u, 1465944315u, 2139028363u, 1589347758u, 1168273920u, 850194482u,  4241534479u,
      3838126433u, 1549195401u, 3678066450u, 2821643388u, 3472249696u, 3474905024u}},
    {"posLow",
     637999997852516352LL,
     {1556790686u, 313807611u, 523016358u, 1021155646u, 1209259781u, 1911887165u, 1631422607u,
      694410757u, 375959802u, 2032011907u, 2075207947u, 1019563846u, 860236151u, 750052792u,
      1114145476u, 1285673103u},
     {2276169713u, 2142820664u, 2667413798u, 3315270581u, 985095393u,  2533848152u, 3234605570u,
      2559650599u, 1047965504u, 4037680985u, 1685077803u, 2997509949u, 2335924517u, 4215868611u,
      3872392788u, 3328942209u, 3626314289u, 2932155164u, 3112714393u, 2193307543u}},
    {"negLow",
     638000000000000000LL,
     {1546658378u, 326743083u, 759810227u, 879261681u, 1842895912u, 1000158024u, 1472418159u,
      852893928u, 480506937u, 2099415908u, 395032717u, 758078649u, 1284841872u, 154623370u,
      1955296369u, 659914398u},
     {4163741683u, 332317170u,  4166155694u, 2004880085u, 2391558035u, 2430123194u, 1825200427u,
      410283095u,  3465115733u, 3717190796u, 1466554384u, 3521527043u, 3805444910u, 1930874328u,
      2471942036u, 387252288u,  1337289831u, 3057382345u, 3669270944u, 1487198306u}},
    {"intMin",
     2147483648LL,
     {2137351091u, 12935472u, 236793869u, 2005589434u, 633636131u, 1235754258u, 1988478951u,
      158483171u, 104547135u, 67404001u, 467308169u, 1885998202u, 424605721u, 1552053977u,
      841150893u, 1521724694u},
     {3016833055u, 2664086382u, 464053302u,  3225821986u, 3043966339u, 3414206526u, 1525066372u,
      1430697320u, 2513837299u, 749044690u,  3192042451u, 2804225803u, 3432571853u, 3147368938u,
      129323751u,  416287075u,  1533117406u, 4117338623u, 3778371924u, 2400220170u}},
    {"allOnes",
     4294967295LL,
     {2147442707u, 491644535u, 44073136u, 275411947u, 1494571342u, 367188984u, 1612130085u,
      1622029567u, 724872099u, 810967243u, 1649143122u, 223185073u, 139696145u, 126975187u,
      29251410u, 592572674u},
     {1430411053u, 4035364396u, 285641382u,  215407028u,  3932669142u, 1475224575u, 1029945698u,
      2086329775u, 3322186184u, 604081352u,  2076030850u, 4135720271u, 2050429306u, 4265337735u,
      3712338761u, 3393722691u, 2846213468u, 3415705633u, 1053887747u, 2230058494u}},
    {"high",
     4294967297LL,
     {40692u, 1655838864u, 2103410263u, 1872071452u, 652912057u, 1780294415u, 535353314u,
      525453832u, 1422611300u, 1336516156u, 498340277u, 1924298326u, 2007787254u, 2020508212u,
      2118231989u, 1554910725u},
     {3803345982u, 2867264367u, 1780911061u, 355653334u,  1233635205u, 1544171148u, 2496117313u,
      2491337324u, 1465944315u, 2139028363u, 1589347758u, 1168273920u, 850194482u,  4241534479u,
      3838126433u, 1549195401u, 3678066450u, 2821643388u, 3472249696u, 3474905024u}},
};

// Seeding from negLow (638000000000000000) and calling one kind of range repeatedly.
constexpr int64_t kRangeSeed = 638000000000000000LL;
// Its first Range(32768) is 32767, the draw that maps to the float upper ends.
constexpr int64_t kTopDrawSeed = 638000000000005814LL;

TEST_F(WellRandomTest, SeedsAndStepsMatchReference) {
    for (const SeedCase& c : kSeedCases) {
        SCOPED_TRACE(c.name);
        // Without it the index would carry over from the previous case: twenty draws move it from
        // 0 to 12, and the check for 0 below would fail.
        WellRandom::ResetState();
        SeedFrom(c.ticks);
        EXPECT_EQ(WellRandom::State(), c.state);
        EXPECT_EQ(WellRandom::Index(), 0u);
        for (size_t k = 0; k < c.raw.size(); ++k) {
            ASSERT_EQ(WellRandom::Range(), c.raw[k]) << "raw step " << k;
        }
    }
}

// Startup replaces the state words but leaves the index alone. A draw moves the index down by one
// and wraps at 0, so five draws take it from 0 through 15 to 11. The same seed then starts reading
// elsewhere, which is why the first draw is 3966802362 and not the 4163741683 of the negLow table.
TEST_F(WellRandomTest, SecondStartupReseedsAndKeepsIndex) {
    SeedFrom(637999997852516352LL);
    for (int k = 0; k < 5; ++k) {
        WellRandom::Range();
    }
    SeedFrom(kRangeSeed);
    EXPECT_EQ(WellRandom::Index(), 11u);
    EXPECT_EQ(WellRandom::Range(), 3966802362u);
    EXPECT_EQ(WellRandom::Range(), 3905845547u);
    EXPECT_EQ(WellRandom::Range(), 410020951u);
}

// The expected integers are the raw draw without its top bit, modulo the size of the range, plus
// the lower bound. The first raw draw of this seed is 4163741683, which leaves 2016258035: modulo
// 9 that is 5, modulo 1000 it is 35, and modulo the 12 values of Range(-5, 7) it is 11, giving -5
// + 11 = 6.
TEST_F(WellRandomTest, IntegerRangesMatchReference) {
    SeedFrom(kRangeSeed);
    const std::vector<int> nine{5, 0, 0, 8, 3, 0, 4, 5, 0, 3, 1, 3, 0, 0, 0, 0};
    for (size_t k = 0; k < nine.size(); ++k) {
        EXPECT_EQ(WellRandom::Range(9), nine[k]) << k;
    }

    WellRandom::ResetState();
    SeedFrom(kRangeSeed);
    for (int expected : {35, 170, 46, 85, 387, 546, 427, 95}) {
        EXPECT_EQ(WellRandom::Range(1000), expected);
    }

    WellRandom::ResetState();
    SeedFrom(kRangeSeed);
    for (int expected : {6, 1, 1, 0, -2, 1, 2, 6}) {
        EXPECT_EQ(WellRandom::Range(-5, 7), expected);
    }

    // A span wider than int must not overflow.
    WellRandom::ResetState();
    SeedFrom(kRangeSeed);
    // The span is 2147483647 + 2147483648 = 4294967295, too big for int. The first draw,
    // 2016258035, is smaller than that and is added whole: -2147483648 + 2016258035 = -131225613.
    for (int expected : {-131225613, -1815166478, -128811602, -142603563}) {
        EXPECT_EQ(WellRandom::Range(INT32_MIN, INT32_MAX), expected);
    }
}

// The floats come from the low 15 bits of the raw draw divided by 32767. For the first draw that
// is 10227 / 32767 = 0.3121128, which Range(5) scales to 1.560564 and Range(-2, 2) turns into -2 +
// 4 * 0.3121128 = -0.751549. The comparison is exact, so even a different rounding can fail it.
TEST_F(WellRandomTest, FloatRangesMatchReferenceExactly) {
    struct FloatCase {
        const char* name;
        float (*draw)();
        std::array<float, 6> expected;
    };
    const FloatCase cases[] = {
        {"RangeUnit",
         [] { return WellRandom::RangeUnit(); },
         {0.312112808f, 0.51521349f, 0.98190254f, 0.0846278295f, 0.559190631f, 0.474440753f}},
        {"RangeSymmetric",
         [] { return WellRandom::RangeSymmetric(); },
         {-0.375774384f, 0.0304269791f, 0.963805079f, -0.830744326f, 0.118381262f, -0.0511184931f}},
        {"Range(5)",
         [] { return WellRandom::Range(5.0f); },
         {1.56056404f, 2.57606745f, 4.90951252f, 0.423139155f, 2.79595327f, 2.37220383f}},
        {"Range(-2,2)",
         [] { return WellRandom::Range(-2.0f, 2.0f); },
         {-0.751548767f, 0.0608539581f, 1.92761016f, -1.66148865f, 0.236762524f, -0.102236986f}},
        {"Range(0,4.5)",
         [] { return WellRandom::Range(0.0f, 4.5f); },
         {1.40450764f, 2.3184607f, 4.41856146f, 0.380825222f, 2.5163579f, 2.1349833f}},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(c.name);
        WellRandom::ResetState();
        SeedFrom(kRangeSeed);
        for (size_t k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(c.draw(), c.expected[k]) << "draw " << k;
        }
    }
}

// Six different calls take raw steps 0 to 5, so the next raw draw must be step 6. A range that
// drew twice, or not at all, would shift the later results of a seeded run.
TEST_F(WellRandomTest, EveryRangeCallConsumesOneRawStep) {
    SeedFrom(kRangeSeed);
    WellRandom::Range(9);
    WellRandom::RangeUnit();
    WellRandom::Range(-5, 7);
    WellRandom::RangeSymmetric();
    WellRandom::Range(5.0f);
    WellRandom::Range(-3.0f, 3.0f);
    EXPECT_EQ(WellRandom::Range(), 1825200427u);  // raw step 6 of negLow
}

// SetUp leaves sixteen zero words, and from these the generator yields nothing but 0. The ranges
// therefore give their lower end, such as 3 for Range(3, 8) and -1 for the symmetric one.
TEST_F(WellRandomTest, AllZeroStateBeforeStartup) {
    EXPECT_EQ(WellRandom::Range(), 0u);
    EXPECT_EQ(WellRandom::Range(9), 0);
    EXPECT_EQ(WellRandom::Range(3, 8), 3);
    EXPECT_EQ(WellRandom::RangeUnit(), 0.0f);
    EXPECT_EQ(WellRandom::RangeSymmetric(), -1.0f);
    EXPECT_EQ(WellRandom::Range(5.0f), 0.0f);
    EXPECT_EQ(WellRandom::Range(-2.0f, 2.0f), -2.0f);
}

// Float ranges include their upper end, unlike the integer ones. A draw whose low 15 bits are all
// set gives 32767 / 32767 = 1, so Range(-2, 2) returns -2 + 4 * 1 = 2.
TEST_F(WellRandomTest, FloatUpperEndsAreReachable) {
    struct TopCase {
        const char* name;
        float (*draw)();
        float top;
    };
    const TopCase cases[] = {
        {"RangeUnit", [] { return WellRandom::RangeUnit(); }, 1.0f},
        {"RangeSymmetric", [] { return WellRandom::RangeSymmetric(); }, 1.0f},
        {"Range(5)", [] { return WellRandom::Range(5.0f); }, 5.0f},
        {"Range(-2,2)", [] { return WellRandom::Range(-2.0f, 2.0f); }, 2.0f},
    };
    for (const TopCase& c : cases) {
        SCOPED_TRACE(c.name);
        // It is the first draw after seeding that hits the top, so each case has to start over.
        WellRandom::ResetState();
        SeedFrom(kTopDrawSeed);
        EXPECT_EQ(c.draw(), c.top);
    }
}

TEST_F(WellRandomTest, IntegerRangesStayInsideAndCoverTheirSpan) {
    SeedFrom(kRangeSeed);
    std::set<int> nine;
    std::set<int> shifted;
    for (int k = 0; k < 2000; ++k) {
        EXPECT_EQ(WellRandom::Range(1), 0);
        nine.insert(WellRandom::Range(9));
        shifted.insert(WellRandom::Range(-5, 7));
    }
    EXPECT_EQ(nine, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    // The upper bound is excluded: -5 to 6 makes twelve values, and 7 is not among them.
    EXPECT_EQ(shifted.size(), 12u);
    EXPECT_EQ(*shifted.begin(), -5);
    EXPECT_EQ(*shifted.rbegin(), 6);
}

TEST_F(WellRandomTest, EmptyIntegerRangesReportAndFallBack) {
    SeedFrom(kRangeSeed);
    ::testing::internal::CaptureStderr();
    // An empty range gives 0 for a single argument and the first argument for two, so Range(7, 2)
    // is 7.
    EXPECT_EQ(WellRandom::Range(0), 0);
    EXPECT_EQ(WellRandom::Range(-4), 0);
    EXPECT_EQ(WellRandom::Range(5, 5), 5);
    EXPECT_EQ(WellRandom::Range(7, 2), 7);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(messages.find("Range(0)"), std::string::npos) << messages;
    EXPECT_NE(messages.find("Range(7, 2)"), std::string::npos) << messages;
    // Bad calls still consume their step, so later draws do not shift.
    EXPECT_EQ(WellRandom::Range(), 2391558035u);  // raw step 4 of negLow
}

}  // namespace
