// Every stored value is checked against its key before the profile reads it: clean numbers
// stored as text are taken, values out of range or not numbers at all are clamped or defaulted,
// each with one message naming the key, the stored value and the value used.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "platform/storage/PrefStore.h"
#include "profile/ProfileDates.h"
#include "profile/ProfileFixture.h"
#include "profile/ProfileKeys.h"
#include "profile/UserInfo.h"

namespace {

using engine::PrefValue;

// Creates no UserInfo of its own, so a test can fill the store first and then run the check or
// build the profile.
class StoredValueChecks : public ProfileFixture {};

// NaN is neither below nor above any limit, so comparing with the range's ends alone would let it
// through.
float NaN() {
    return std::numeric_limits<float>::quiet_NaN();
}

TEST_F(StoredValueChecks, BadValuesGiveTheNearestSaneValueOrTheDefault) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        PrefValue stored;
        std::optional<PrefValue> used;  // what the store holds after the check (none: removed)
        const char* message;            // part of the one message; nullptr: no message
    };
    // Some rows fix less obvious choices: 12.75 is cut to 12, not rounded to 13; infinity counts
    // as unusable, so "e" falls to 0 instead of its upper limit; level 0 rises to 1, the lowest
    // level; and a number under the text key "uidx" becomes text.
    const Case cases[] = {
        {"c", 500, 500, nullptr},
        {"c", std::string("500"), 500, "not stored as an int; taken as 500"},
        {"l", std::string(" 7 "), 7, "taken as 7"},
        {"c", INT_MAX, ProfileKeys::kMaxCurrency, "outside 0 to 1000000000; using 1000000000"},
        {"g", INT_MAX, ProfileKeys::kMaxCurrency, "using 1000000000"},
        {"g", -5, 0, "using 0"},
        {"l", INT_MAX, ProfileKeys::kMaxLevel, "using 100000"},
        {"l", 0, 1, "using 1"},
        {"p", INT_MAX, ProfileKeys::kMaxCurrency, "using 1000000000"},
        {"c", std::string("lots"), 0, "cannot be used; using 0"},
        {"c", 12.75f, 12, "using 12"},
        {"i3", 2.0f, 2, "not stored as an int; taken as 2"},
        {"m0", -1, 0, "using 0"},
        {"e", NaN(), 0.0f, "\"e\" = nan cannot be used; using 0"},
        {"e", inf, 0.0f, "cannot be used; using 0"},
        {"e", -3.0f, 0.0f, "using 0"},
        {"e", std::string("12.5"), 12.5f, "taken as 12.5"},
        {"j", 1.5f, 1.0f, "outside 0 to 1; using 1"},
        {"j", NaN(), 0.0f, "cannot be used"},
        {"j", -inf, 0.0f, "cannot be used"},
        {"opt2", 5, 1, "using 1"},
        {"uidx", 42, std::string("42"), "taken as '42'"},
        {"et", 7, std::nullopt, "removed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Keys left from the previous case would be checked again and could add messages, which
        // would break the count of one.
        Prefs().DeleteAll();
        // The alternative held by the variant picks the setter, so the value is stored with
        // exactly the type the case is about.
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // With a plain if, every branch would have to compile for each type, and SetInt
                // cannot take a string.
                if constexpr (std::is_same_v<T, int>) {
                    Prefs().SetInt(c.key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    Prefs().SetFloat(c.key, v);
                } else {
                    Prefs().SetString(c.key, v);
                }
            },
            c.stored);
        // Capture begins after the value is stored, so the text holds only what is printed from
        // the check on.
        testing::internal::CaptureStderr();
        ProfileKeys::Check(Prefs());
        const std::string err = testing::internal::GetCapturedStderr();
        if (c.message) {
            // One newline means one message; a second complaint about the same value would fail
            // here.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
            EXPECT_NE(err.find(std::string("\"") + c.key + "\""), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
        // Compares type as well as value: the text "500" must have become the int 500, and an
        // empty optional means the key is gone.
        EXPECT_EQ(Prefs().GetValue(c.key), c.used);
    }
}

// The profile reads the checked values, and a far-future double chance or a limit value in the
// store cannot overflow anything.
TEST_F(StoredValueChecks, TheProfileLoadsCheckedValuesAndItsCountersSaturate) {
    Prefs().SetString("l", "7");
    Prefs().SetString("c", "500");
    Prefs().SetInt("g", INT_MAX);
    Prefs().SetInt("p", INT_MAX);
    Prefs().SetFloat("e", NaN());
    Prefs().SetString("dc", "9999-12-31T00:00:00");
    // Building the profile runs the check, so the capture has to surround the constructor.
    testing::internal::CaptureStderr();
    UserInfo user;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"dc\""), std::string::npos) << err;
    EXPECT_EQ(user.Level(), 7);
    EXPECT_EQ(user.CoinNum, 500);
    EXPECT_EQ(user.Cash, ProfileKeys::kMaxCurrency);
    EXPECT_EQ(user.m_playcount, ProfileKeys::kMaxCurrency);
    EXPECT_EQ(user.m_exp, 0.0f);
    // A date thousands of years ahead still counts as a running double chance, but its remaining
    // time is cut to the limit.
    EXPECT_TRUE(user.bTimeDC);
    EXPECT_EQ(user.fTimeDC, static_cast<float>(ProfileKeys::kMaxDoubleChanceSeconds));

    // Cash already stands at 1000000000; adding INT_MAX in plain int would need 3147483647, beyond
    // the 2147483647 an int can hold.
    user.AddCash(INT_MAX);
    EXPECT_EQ(user.Cash, ProfileKeys::kMaxCurrency);
    // The first call climbs from 500 to the limit, the second starts on it; both sums would
    // overflow an int.
    user.AddCoin(INT_MAX);
    user.AddCoin(INT_MAX);
    EXPECT_EQ(user.CoinNum, ProfileKeys::kMaxCurrency);
    user.BuyCoinByCash(INT_MAX, INT_MAX);
    EXPECT_EQ(user.CoinNum, ProfileKeys::kMaxCurrency);
    // As with the coins, one call reaches the limit and one starts from it, here with the smaller
    // limit for counts.
    user.AddGameItem(2, INT_MAX);
    user.AddGameItem(2, INT_MAX);
    EXPECT_EQ(user.m_item_itm[2], ProfileKeys::kMaxCount);
    // At the top level LevelUp returns the same level, and the factor for the next level must
    // still be a usable number.
    user.m_level = ProfileKeys::kMaxLevel;
    EXPECT_EQ(user.LevelUp(), ProfileKeys::kMaxLevel);
    EXPECT_TRUE(std::isfinite(user.m_nextexp));
    // The largest finite float must end at the experience limit, not stay in the profile as it is.
    user.AddExp(std::numeric_limits<float>::max());
    EXPECT_EQ(user.m_exp, ProfileKeys::kMaxExp);
}

}  // namespace
