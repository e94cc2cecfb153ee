/*
 * Checks how the system language is found: from a locale string, from the environment and from an
 * override set by code. ParseLocale is tested alone with a table of strings. The fixture then
 * clears the locale variables, so that the results of GetSystemLanguage depend on what a test
 * sets. Environment and override are shared by the whole process, which is why both are put back
 * in order after each test.
 */
#include "platform/app/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

TEST(SystemLanguageTest, ParseLocale) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    };
    // Only the language code decides for most rows; an encoding after the dot or a modifier after
    // the at sign changes nothing. Chinese looks further: a script such as Hant or Hans comes
    // first, then the region, and with neither it stays plain Chinese. So zh-Hans-HK is simplified
    // although HK alone means traditional. The code must match as a whole: korean and k do not
    // pass for ko. Letter case does not matter, and in is the older code for Indonesian.
    const Case cases[] = {
        {"ko_KR.UTF-8", SystemLanguage::Korean},
        {"ko", SystemLanguage::Korean},
        {"en_US.UTF-8", SystemLanguage::English},
        {"en_GB", SystemLanguage::English},
        {"ja_JP.eucJP", SystemLanguage::Japanese},
        {"zh", SystemLanguage::Chinese},
        {"zh.UTF-8", SystemLanguage::Chinese},
        {"zh_CN", SystemLanguage::ChineseSimplified},
        {"zh_CN.GB18030", SystemLanguage::ChineseSimplified},
        {"zh_SG.UTF-8", SystemLanguage::ChineseSimplified},
        {"zh_TW", SystemLanguage::ChineseTraditional},
        {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_HK.UTF-8", SystemLanguage::ChineseTraditional},
        {"zh_MO", SystemLanguage::ChineseTraditional},
        {"zh-Hant", SystemLanguage::ChineseTraditional},
        {"zh-Hans-HK", SystemLanguage::ChineseSimplified},  // the script outranks the region
        {"zh_Hant_CN", SystemLanguage::ChineseTraditional},
        {"ZH_tw", SystemLanguage::ChineseTraditional},
        {"ru_RU.KOI8-R", SystemLanguage::Russian},
        {"es_MX", SystemLanguage::Spanish},
        {"fr_CA.UTF-8", SystemLanguage::French},
        {"tr_TR", SystemLanguage::Turkish},
        {"de_DE@euro", SystemLanguage::German},
        {"id_ID", SystemLanguage::Indonesian},
        {"in_ID", SystemLanguage::Indonesian},
        {"pt_BR.UTF-8", SystemLanguage::Portuguese},
        {"C", SystemLanguage::English},
        {"C.UTF-8", SystemLanguage::English},
        {"POSIX", SystemLanguage::English},
        {"", SystemLanguage::Unknown},
        {"xx_YY", SystemLanguage::Unknown},
        {"yue_HK", SystemLanguage::Unknown},
        {"k", SystemLanguage::Unknown},
        {"korean", SystemLanguage::Unknown},
        {"1a_B2", SystemLanguage::Unknown},
        {"_KR", SystemLanguage::Unknown},
        {".UTF-8", SystemLanguage::Unknown},
        {"@euro", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseLocale(c.locale), c.language)
            << '"' << c.locale << "\" gave " << SystemLanguageName(ParseLocale(c.locale));
    }
}

// Gives each test an environment without locale variables and restores the previous one, so the
// machine's own language can't change a result.
class SystemLanguageEnvTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied before unsetenv, because the pointer from getenv may not stay
            // valid once the environment changes. An empty optional records that the variable was
            // unset, which differs from set but empty.
            m_Saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        // An override left over from earlier would hide the environment from every check.
        SetSystemLanguageOverride(std::nullopt);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            // The saved values were pushed in the order of kVariables, so the same index finds the
            // variable and its value.
            if (m_Saved[i]) {
                setenv(kVariables[i], m_Saved[i]->c_str(), 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
        SetSystemLanguageOverride(std::nullopt);
    }

    // Listed from the strongest to the weakest. PosixPrecedence fills its values in this same
    // order.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> m_Saved;
};

TEST_F(SystemLanguageEnvTest, PosixPrecedence) {
    struct Case {
        const char* lcAll;  // nullptr: unset
        const char* lcMessages;
        const char* lang;
        SystemLanguage language;
    };
    // The first variable with a value decides, even when a weaker one names another language: C in
    // LC_ALL gives English although LANG is Korean.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, SystemLanguage::Unknown},
        {nullptr, nullptr, "ko_KR.UTF-8", SystemLanguage::Korean},
        {nullptr, "ja_JP.UTF-8", "ko_KR.UTF-8", SystemLanguage::Japanese},
        {"zh_TW.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8", SystemLanguage::ChineseTraditional},
        {"", "", "de_DE.UTF-8", SystemLanguage::German},  // empty counts as unset
        {"", "fr_FR", "", SystemLanguage::French},
        {"C", nullptr, "ko_KR.UTF-8", SystemLanguage::English},
        {nullptr, nullptr, "", SystemLanguage::Unknown},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        // Sets or clears all three for each row, so nothing is left from the row before.
        // GetSystemLanguage has to read the environment anew on each call for the rows to differ.
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (values[i]) {
                setenv(kVariables[i], values[i], 1);
            } else {
                unsetenv(kVariables[i]);
            }
        }
        EXPECT_EQ(GetSystemLanguage(), c.language)
            << "LC_ALL=" << (c.lcAll ? c.lcAll : "(unset)")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "(unset)")
            << " LANG=" << (c.lang ? c.lang : "(unset)");
    }
}

TEST_F(SystemLanguageEnvTest, OverrideWinsUntilCleared) {
    // LANG stays Korean throughout. The last check therefore shows that clearing the override
    // brings the environment back.
    setenv("LANG", "ko_KR.UTF-8", 1);
    SetSystemLanguageOverride(SystemLanguage::Spanish);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Spanish);
    SetSystemLanguageOverride(std::nullopt);
    EXPECT_EQ(GetSystemLanguage(), SystemLanguage::Korean);
}

}  // namespace
}  // namespace engine
