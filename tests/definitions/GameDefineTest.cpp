/*
 * Pins the mappings and numbers that other code and stored data lean on: language to nation code,
 * the version label, one speed constant and the values of the enums. The language tests work
 * through state shared by the whole process, an override and the locale variables, so they put it
 * back before they end. The override has to be cleared before the environment can decide. The enum
 * tests compare against literals or work out one enum's run from the length of another, so a
 * shifted entry shows up as a failure.
 */
#include "definitions/GameDefine.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <optional>
#include <string>

#include "definitions/Enums.h"

namespace {

using engine::SystemLanguage;

TEST(GameDefineTest, NationCodeFromSystemLanguage) {
    struct Case {
        SystemLanguage language;
        eNATIONCODE code;
    };
    // Only Chinese and Korean are picked automatically; the other languages the game has are
    // reached through the player's choice.
    const Case cases[] = {
        {SystemLanguage::Chinese, eNATIONCODE::CN},
        {SystemLanguage::ChineseSimplified, eNATIONCODE::CN},
        {SystemLanguage::ChineseTraditional, eNATIONCODE::TW},
        {SystemLanguage::Korean, eNATIONCODE::KO},
        {SystemLanguage::English, eNATIONCODE::EN},
        {SystemLanguage::Japanese, eNATIONCODE::EN},
        {SystemLanguage::Russian, eNATIONCODE::EN},
        {SystemLanguage::Spanish, eNATIONCODE::EN},
        {SystemLanguage::French, eNATIONCODE::EN},
        {SystemLanguage::Turkish, eNATIONCODE::EN},
        {SystemLanguage::German, eNATIONCODE::EN},
        {SystemLanguage::Indonesian, eNATIONCODE::EN},
        {SystemLanguage::Italian, eNATIONCODE::EN},
        {SystemLanguage::Unknown, eNATIONCODE::EN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::SystemLanguageName(c.language));
        engine::SetSystemLanguageOverride(c.language);
        // GetNationCode has to follow the override on each pass, so it cannot keep the first
        // answer for the life of the process. Plain Chinese, with no script named, counts as
        // simplified and gives CN.
        EXPECT_EQ(GameDefine::GetNationCode(), c.code);
    }
    // The override outlives the test. Left alone, the last row, Unknown, would go on deciding the
    // language for the tests that follow.
    engine::SetSystemLanguageOverride(std::nullopt);
}

// Puts a locale variable back as it was, so later tests see the real environment.
class ScopedEnv {
public:
    // The value is copied before the variable is removed, because the pointer from getenv may stop
    // being valid once the environment changes. The variable is unset for the lifetime of the
    // object, whatever it held before.
    explicit ScopedEnv(const char* name) : m_Name(name) {
        if (const char* value = std::getenv(name)) {
            m_Saved = value;
        }
        unsetenv(name);
    }
    // An empty m_Saved means the variable did not exist, which is not the same as an empty value,
    // so it is removed again and not set to "".
    ~ScopedEnv() {
        if (m_Saved) {
            setenv(m_Name, m_Saved->c_str(), 1);
        } else {
            unsetenv(m_Name);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used
    // below do.
    const char* m_Name;
    std::optional<std::string> m_Saved;
};

TEST(GameDefineTest, NationCodeReadsTheEnvironment) {
    engine::SetSystemLanguageOverride(std::nullopt);
    // By the POSIX rules LC_ALL beats LC_MESSAGES, which beats LANG. The first two must be out of
    // the way or a value from the developer's shell would hide the LANG set below.
    ScopedEnv lcAll("LC_ALL");
    ScopedEnv lcMessages("LC_MESSAGES");
    ScopedEnv lang("LANG");
    setenv("LANG", "zh_TW.UTF-8", 1);
    EXPECT_EQ(GameDefine::GetNationCode(), eNATIONCODE::TW);
    // Gives EN, in line with the Japanese row of the table above.
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(GameDefine::GetNationCode(), eNATIONCODE::EN);
}

TEST(GameDefineTest, VersionLabelShowsHexDigits) {
    EXPECT_EQ(GameDefine::ProgramVersion, 0x107);
    // Each hex digit is one part of the version: 0x107 splits into 1, 0 and 7, while its decimal
    // form, 263, shows nothing of the label.
    EXPECT_EQ(GameDefine::VersionDigits(), (std::array<int, 3>{1, 0, 7}));
    EXPECT_EQ(GameDefine::VersionLabel(), "ver 1.0.7");
}

TEST(GameDefineTest, MonsterSpeedIsJustBelowTwo) {
    // The exact bits are compared because a decimal literal could hide a difference of one step.
    // 2.0f is 0x40000000, so this value lies 0x12, or 18, float steps below it; at 2^-23 a step
    // that is about 0.0000021.
    EXPECT_EQ(std::bit_cast<uint32_t>(GameDefine::defMonsterMoveSpeed), 0x3FFFFFEEu);
    EXPECT_LT(GameDefine::defMonsterMoveSpeed, 2.0f);
    EXPECT_NEAR(GameDefine::defMonsterMoveSpeed, 1.9999979f, 1e-7f);
}

// The values below are stored in the preference store and the field snapshot, or used as
// offsets into the string table; a renumbering would break saves and texts.
TEST(EnumsTest, AliasesShareValues) {
    // The End names equal the last entry of their run, not one past it, so a range test needs <=
    // to reach that entry. Breaking an alias stops the build.
    static_assert(eLotteSlot::GetCoin_End == eLotteSlot::GetCoin_400);
    static_assert(eLotteSlot::DropCoin_End == eLotteSlot::DropCoin_50);
    static_assert(eCoinType::Start == eCoinType::Ice);
    EXPECT_EQ(ToInt(eLotteSlot::GetCoin_End), 6);
    EXPECT_EQ(ToInt(eLotteSlot::DropCoin_End), 10);
    EXPECT_EQ(ToInt(eCoinType::Start), 100);
    // A "slot <= GetCoin_End" range test includes the 400-coin prize.
    EXPECT_LE(ToInt(eLotteSlot::GetCoin_400), ToInt(eLotteSlot::GetCoin_End));
}

TEST(EnumsTest, ItemCoinsDropTheirItem) {
    struct Case {
        eCoinType coin;
        eGameItem item;
    };
    const Case cases[] = {
        {eCoinType::Ice, eGameItem::Ice},
        {eCoinType::Wall, eGameItem::Wall},
        {eCoinType::Unlimited, eGameItem::Unlimited},
        {eCoinType::MultiShot, eGameItem::MultiShot},
        {eCoinType::DoubleShot, eGameItem::DoubleShot},
        {eCoinType::Lucky, eGameItem::Lucky},
        {eCoinType::RandomItem, eGameItem::RandomItem},
        {eCoinType::DoubleCoin, eGameItem::DoubleCoin},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CoinTypeToGameItem(c.coin), c.item) << ToInt(c.coin);
    }
    // The item coins span as many values as eGameItem has below Max, so an item added to one enum
    // and not the other fails here.
    EXPECT_EQ(ToInt(eCoinType::eCoinType_GameItemMax) - ToInt(eCoinType::Start),
              ToInt(eGameItem::Max));
}

// Many of these are end markers or late entries, so an entry slipped in ahead of them moves the
// number, unless the values are written out one by one.
TEST(EnumsTest, StoredValues) {
    EXPECT_EQ(ToInt(eGameItem::None), -1);
    EXPECT_EQ(ToInt(eGameItem::DoubleCoin), 7);
    EXPECT_EQ(ToInt(eGameItem::Count), 16);
    EXPECT_EQ(ToInt(eCoinType::eCoinType_Q), 9);
    EXPECT_EQ(ToInt(eCoinType::eCoinType_CoinMax), 10);
    EXPECT_EQ(ToInt(eCoinType::eCoinType_AllMax), 109);
    EXPECT_EQ(ToInt(eNATIONCODE::ID), 10);
    EXPECT_EQ(ToInt(eNATIONCODE::MAX), 11);
    // This and the next value lie far above MAX, so a check of code < MAX shuts both out.
    EXPECT_EQ(ToInt(eNATIONCODE::eNATIONCODE_ALL), 255);
    EXPECT_EQ(ToInt(eNATIONCODE::eNATIONCODE_NONE), 256);
    EXPECT_EQ(ToInt(eMonsterIndex::Parrot), 9);
    EXPECT_EQ(ToInt(eMonsterAbility::CoinRegenerationTime), 9);
    EXPECT_EQ(ToInt(eLotteSlot::RandomCollection), 17);
    EXPECT_EQ(ToInt(GameQuality::Low), 2);
    EXPECT_EQ(ToInt(eBossStatus::eBossStatus_End), 6);
    EXPECT_EQ(ToInt(eJewelMachineState::eJewelMachine_puzzling_end), 4);
}

TEST(EnumsTest, StringTableRunsLineUp) {
    // Each run starts at its first line and ends on the line the table names for its last entry.
    EXPECT_EQ(ToInt(eStrIndex::Lotte1) + ToInt(eLotteSlot::Max) - 1, 18);
    EXPECT_EQ(ToInt(eStrIndex::FigureName1) + ToInt(eMonsterIndex::Max) - 1,
              ToInt(eStrIndex::FigureNameMax));
    // No -1 here: DoubleCoin is the index of an entry, 7, and not a count, so it is already the
    // offset from the first item line.
    EXPECT_EQ(ToInt(eStrIndex::ItemIce) + ToInt(eGameItem::DoubleCoin),
              ToInt(eStrIndex::ItemDoubleCoin));
    EXPECT_EQ(ToInt(eStrIndex::FigureAblity1) + ToInt(eMonsterAbility::Max) - 1,
              ToInt(eStrIndex::FigureAblityMax));
    EXPECT_EQ(ToInt(eStrIndex::TipsStart) + ToInt(eStrIndex::TipsTotal) - 1, 150);
    EXPECT_LT(150, ToInt(eStrIndex::Max));
    EXPECT_EQ(ToInt(eStrIndex::HudShop), 152);  // the play screen's words follow the tips
    EXPECT_EQ(ToInt(eStrIndex::Max), ToInt(eStrIndex::BossBanner) + 1);
    EXPECT_EQ(ToInt(eStrIndex::HitMonCount), ToInt(eStrIndex::HitMon6) + 1);
    EXPECT_EQ(ToInt(eTutorialStr::Max), 10);
}

}  // namespace
