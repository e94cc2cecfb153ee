// The profile's side that talks to the preference store: options, load with offline coin
// regeneration, the double-chance period, the full and the simple save, and option toggles.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "definitions/GameDefine.h"
#include "definitions/ScreenInfo.h"
#include "effects/SoundManager.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Clock.h"
#include "profile/ProfileDates.h"
#include "profile/ProfileKeys.h"
#include "profile/ProfileNumbers.h"
#include "profile/UserInfo.h"

namespace {

engine::PrefStore& Prefs() {
    return engine::PrefStore::Get();
}

// Builds the numbered keys of the figure and item counts, so 'm' with 3 gives "m3".
// LoadStoredProfile and SimpleSave must use the same prefixes, or counts are lost between runs.
std::string Key(char prefix, int index) {
    return prefix + std::to_string(index);
}

// Float to int without undefined behaviour for NaN or values out of range (damaged saves).
int ToIntSaturated(double v) {
    // NaN has to be caught here because clamp would hand it on to the cast. Infinity also becomes
    // 0 instead of the nearest limit.
    if (!std::isfinite(v)) {
        return 0;
    }
    // Both limits are exact as doubles, so the clamped value always fits an int. Truncation makes
    // 12.9 into 12 and -12.9 into -12.
    return static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

}  // namespace

void UserInfo::ReadOptions() {
    const int width = ScreenInfo::Width();
    // Without a stored choice music starts on only above 480 pixels of width: 480 gives off, 481
    // gives on.
    bOnBGM = Prefs().GetInt("opt1", width > 480 ? 1 : 0) > 0;
    bOnSound = Prefs().GetInt("opt2", 1) > 0;
    if (Prefs().HasKey("opt3")) {
        const int v = Prefs().GetInt("opt3");
        bHQ = v > 0;
        if (v >= 1) {
            GameDefine::rtProgramQuality = GameQuality::High;
        } else {
            // A stored "off" still leaves two grades, and the screen width picks between them.
            GameDefine::rtProgramQuality = width <= 480 ? GameQuality::Low : GameQuality::Middle;
        }
    } else if (GameDefine::rtProgramQuality != GameQuality::High) {
        // A small screen starts quiet and plain until the player decides.
        bOnBGM = false;
        bHQ = false;
    } else {
        // With nothing stored, the quality already set in GameDefine stands, and only the flag is
        // brought in line with it.
        bHQ = true;
    }
}

// Sets up the profile for this run. The start time comes first because the player id, the offline
// coins and the stored "et" all use it, and the level has to be known before the experience scale
// is worked out.
void UserInfo::Load() {
    m_startgametime = engine::Clock::Now();
    // A fresh id is made from the start time on each run, but it lasts only when none is stored
    // yet; otherwise the stored one replaces it.
    userID = ProfileDates::PlayerId(m_startgametime);
    if (Prefs().HasKey("id")) {
        userID = Prefs().GetString("id");
    } else {
        Prefs().SetString("id", userID);
    }
    if (Prefs().HasKey("uidx")) {
        if (const auto id = ProfileNumbers::ParseInt64(Prefs().GetString("uidx", "0"))) {
            userdbid = *id;
        } else {
            std::fprintf(stderr,
                         "UserInfo: stored server id is not a number; the server will "
                         "treat this player as new\n");
            userdbid = 0;
        }
    }
    // The level key "l" alone decides whether a stored profile exists. Without it no other
    // progress key is read, and coins and crystals keep the starting values of their declarations,
    // 300 and 5.
    if (!Prefs().HasKey("l")) {
        m_level = 1;
        m_item_mon.fill(0);
        m_item_boss.fill(0);
        m_item_itm.fill(0);
        // Abilities are worked out even with no figures, so that m_ability is filled on this path
        // as well.
        for (int n = 0; n < kMonsters; ++n) {
            CalcAbility(n);
        }
    } else {
        LoadStoredProfile();
    }
    aOneFigure = Prefs().GetInt("Achieve5");
    aBossFigure = Prefs().GetInt("Achieve6");
    aAllFigure = Prefs().GetInt("Achieve7");
    CanMonsterLevel = GetMonsterMax();
    // Counts this run. It has to follow the read of "p", which would otherwise overwrite it, and
    // it reaches the store with the next Save().
    m_playcount = ProfileKeys::AddClamped(m_playcount, 1, 0, ProfileKeys::kMaxCurrency);
    // Holds the reciprocal of the experience a level needs, so progress is a plain multiplication.
    // Level 1 needs 5 * 1 + 25 = 30, so 15 points give an Experience of 0.5; the result is capped
    // at 1 for display beyond a full bar.
    m_nextexp = 1.0f / static_cast<float>(5 * m_level + 25);
    Experience = std::min(m_exp * m_nextexp, 1.0f);
}

// Reads the progress keys in an order that matters: coins and figures first, then the abilities
// that follow from the figures, and last the offline coins, whose cap is one of those abilities.
void UserInfo::LoadStoredProfile() {
    m_level = Prefs().GetInt("l", 1);
    m_exp = Prefs().GetFloat("e");
    JackPotPoint = Prefs().GetFloat("j");
    CoinNum = Prefs().GetInt("c");
    Cash = Prefs().GetInt("g");
    for (int n = 0; n < kMonsters; ++n) {
        m_item_mon[static_cast<size_t>(n)] = Prefs().GetInt(Key('m', n));
        m_item_boss[static_cast<size_t>(n)] = Prefs().GetInt(Key('b', n));
        // Runs once both counts of figure n are in place.
        CalcAbility(n);
    }
    for (int n = 0; n < kItems; ++n) {
        m_item_itm[static_cast<size_t>(n)] = Prefs().GetInt(Key('i', n));
    }
    m_playcount = Prefs().GetInt("p");
    m_playtimesec = Prefs().GetInt("st");
    RegenerateOfflineCoins();
    // Moved to this start only after the regeneration has read the old value; done earlier, the
    // time away would come out as zero. It is written even when no coins were given, so the next
    // start does not count the same absence again.
    Prefs().SetString("et", ProfileDates::Format(m_startgametime));
}

// Gives one coin for each full five minutes since the stored time, up to the OfflineCoinMax
// ability. With a cap of 100, 90 coins and 62 minutes away, 62 / 5 = 12.4 becomes 12, and 90 + 12
// passes the cap, so 10 are added and TodayChargeCoin is 10.
void UserInfo::RegenerateOfflineCoins() {
    const int cap = ToIntSaturated(m_ability[ToInt(eMonsterAbility::OfflineCoinMax)]);
    const std::string stored = Prefs().GetString("et");
    // A stock already at or over the cap is left as it is, never cut down to it.
    if (stored.empty() || CoinNum >= cap) {
        return;
    }
    const auto last = ProfileDates::Parse(stored);
    if (!last) {
        std::fprintf(stderr,
                     "UserInfo: the stored time of the last save cannot be read; no "
                     "coins regenerate this time\n");
        return;
    }
    const double minutes = m_startgametime.MinutesSince(*last);
    if (minutes < 0.0) {
        std::fprintf(stderr,
                     "UserInfo: the last save is %.0f minutes in the future (clock set "
                     "back?); no coins regenerate this time\n",
                     -minutes);
        return;
    }
    // Capped before the conversion: years away must not overflow.
    int t = ToIntSaturated(std::min(minutes / coin_chargetimeoffline_m, static_cast<double>(cap)));
    if (CoinNum + t > cap) {
        t = std::max(cap - CoinNum, 0);
    }
    TodayChargeCoin = t;
    CoinNum += t;
}

// Turns the stored end time into remaining seconds, counted from m_startgametime, so Load() must
// have run before. An end that has passed leaves bTimeDC false.
void UserInfo::ReadDoubleChance() {
    const std::string stored = Prefs().GetString("dc");
    if (stored.empty()) {
        return;
    }
    const auto end = ProfileDates::Parse(stored);
    if (!end) {
        std::fprintf(stderr,
                     "UserInfo: the stored end of the double-chance period cannot be "
                     "read; no double chance this time\n");
        return;
    }
    if (*end > m_startgametime) {
        bTimeDC = true;
        double seconds = end->SecondsSince(m_startgametime);
        // Written as a negated comparison so that NaN, for which each comparison is false, also
        // ends up at the limit.
        if (!(seconds <= ProfileKeys::kMaxDoubleChanceSeconds)) {
            std::fprintf(stderr,
                         "profile: stored \"dc\" = '%s' ends %.0f s from now; using %.0f s\n",
                         stored.c_str(), seconds, ProfileKeys::kMaxDoubleChanceSeconds);
            seconds = ProfileKeys::kMaxDoubleChanceSeconds;
        }
        fTimeDC = static_cast<float>(seconds);
    }
}

// Writes level, currencies, play count and play time, and moves "et", from which the next start
// counts offline coins. Figure and item counts are not written here but in SimpleSave().
void UserInfo::Save() {
    Prefs().SetInt("l", m_level);
    Prefs().SetFloat("e", m_exp);
    Prefs().SetFloat("j", JackPotPoint);
    Prefs().SetInt("c", CoinNum);
    Prefs().SetInt("g", Cash);
    Prefs().SetInt("p", m_playcount);

    const engine::DateTime now = engine::Clock::Now();
    // The first save counts from the start of the run and later ones from the save before, so no
    // stretch is counted twice. Saves 10 and 15 minutes after the start add 600 and then 300
    // seconds.
    const engine::DateTime from = m_bSavedThisRun ? m_lastSaveTime : m_startgametime;
    // A clock set back between saves adds nothing rather than taking play time away.
    const int seconds = std::max(ToIntSaturated(now.SecondsSince(from)), 0);
    // Summed in 64 bits because two large ints could overflow before the limit is applied.
    m_playtimesec =
        static_cast<int>(std::min<int64_t>(int64_t{m_playtimesec} + seconds, int64_t{2147483647}));
    // Moves even when the clock went backwards, so the next save measures from the new clock.
    m_lastSaveTime = now;
    m_bSavedThisRun = true;
    Prefs().SetInt("st", m_playtimesec);
    Prefs().SetString("et", ProfileDates::Format(now));
}

// Writes level, currencies and the figure and item counts, but leaves "p", "st" and "et" alone:
// play time and the start of the offline period advance only through Save(). Writing "l" makes the
// next Load() take the stored profile.
void UserInfo::SimpleSave() {
    Prefs().SetInt("l", m_level);
    Prefs().SetFloat("e", m_exp);
    Prefs().SetFloat("j", JackPotPoint);
    Prefs().SetInt("c", CoinNum);
    Prefs().SetInt("g", Cash);
    for (int n = 0; n < kMonsters; ++n) {
        Prefs().SetInt(Key('m', n), m_item_mon[static_cast<size_t>(n)]);
        Prefs().SetInt(Key('b', n), m_item_boss[static_cast<size_t>(n)]);
    }
    for (int n = 0; n < kItems; ++n) {
        Prefs().SetInt(Key('i', n), m_item_itm[static_cast<size_t>(n)]);
    }
}

// Music follows the option at once; effects switch with the next sound.
void UserInfo::SetToggleOption(int index) {
    // The index picks music, effects or quality; other values change and store nothing. The choice
    // is stored even when no SoundManager exists.
    switch (index) {
        case 0:
            bOnBGM = !bOnBGM;
            Prefs().SetInt("opt1", bOnBGM ? 1 : 0);
            if (SoundManager::Manager) {
                SoundManager::Manager->SoundPause(false);
            }
            break;
        case 1:
            bOnSound = !bOnSound;
            Prefs().SetInt("opt2", bOnSound ? 1 : 0);
            if (SoundManager::Manager) {
                SoundManager::Manager->bEffect = bOnSound;
            }
            break;
        case 2:
            bHQ = !bHQ;
            // Once this key exists, ReadOptions() follows it and no longer the quality found at
            // start-up.
            Prefs().SetInt("opt3", bHQ ? 1 : 0);
            if (bHQ) {
                GameDefine::rtProgramQuality = GameQuality::High;
            } else {
                GameDefine::rtProgramQuality =
                    ScreenInfo::Width() <= 320 ? GameQuality::Low : GameQuality::Middle;
            }
            break;
        default:
            break;
    }
}
