/*
 * Keeps the player's level, currencies, items and figures in memory and puts most changes into the
 * preference store as they happen. Construction checks the stored values and then loads them.
 * Buying and awarding go through the saturating helpers Coins and Count, then on to the store and
 * the play statistics. A new figure also recalculates the ability of the same index and may report
 * an achievement, whose reward arrives later through a callback.
 */
#include "profile/UserInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "definitions/GameDefine.h"
#include "definitions/PlayStats.h"
#include "effects/SoundManager.h"
#include "field/GameManager.h"
#include "platform/services/GameService.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"
#include "profile/ProfileKeys.h"

namespace {

engine::PrefStore& Prefs() {
    return engine::PrefStore::Get();
}

// The number is made a string first, so the prefix is joined as text: 'i' and 3 give "i3".
std::string Key(char prefix, int index) {
    return prefix + std::to_string(index);
}

// count is exclusive. The callers use this as a guard before they index an array, and a refused
// index leaves the profile unchanged.
bool InRange(int index, int count, const char* what) {
    if (index >= 0 && index < count) {
        return true;
    }
    std::fprintf(stderr, "UserInfo: %s index %d refused\n", what, index);
    return false;
}

void PlaySound(const char* name) {
    if (SoundManager::Manager) {
        SoundManager::Manager->PlaySoundObject(name);
    }
}

// Counters saturate instead of overflowing: a damaged save or a long, lucky run stops at the
// top of the range.
int Coins(int value, int64_t add) {
    return ProfileKeys::AddClamped(value, add, -ProfileKeys::kMaxCurrency,
                                   ProfileKeys::kMaxCurrency);
}

int Count(int value, int64_t add) {
    return ProfileKeys::AddClamped(value, add, -ProfileKeys::kMaxCount, ProfileKeys::kMaxCount);
}

}  // namespace

// m_alive is a shared cell holding this object's address. Pending achievement callbacks keep only
// a weak reference to it, and the destructor empties it, so a late answer can tell that the
// profile is gone.
UserInfo::UserInfo() : m_alive(std::make_shared<UserInfo*>(this)) {
    m_level = 0;
    CoinNum = GameDefine::firstgivecoinnum;
    Cash = GameDefine::firstgivecash;
    shotcoinmax = GameDefine::shotcoin_def;
    Manager = this;
    // Every stored value is checked before anything reads it.
    ProfileKeys::Check(Prefs());
    ReadOptions();
    Load();
    ReadDoubleChance();
}

UserInfo::~UserInfo() {
    *m_alive = nullptr;
    // Another UserInfo may have registered itself since; its registration must survive this one's
    // end.
    if (Manager == this) {
        Manager = nullptr;
    }
}

float UserInfo::GetAbility(int index) const {
    if (!InRange(index, ToInt(eMonsterAbility::Max), "ability")) {
        return 0.0f;
    }
    return m_ability[static_cast<size_t>(index)];
}

// One index serves both as the ability and as the figure it depends on. m is the count of normal
// figures and b the count of boss figures, which weigh more in each formula. The constants left
// when both are zero are the base values that GetAbilityExplain divides by, so the two switches
// must be changed together.
void UserInfo::CalcAbility(int index) {
    if (!InRange(index, ToInt(eMonsterAbility::Max), "ability")) {
        return;
    }
    const float m = static_cast<float>(m_item_mon[static_cast<size_t>(index)]);
    const float b = static_cast<float>(m_item_boss[static_cast<size_t>(index)]);
    float v = 0.0f;
    switch (static_cast<eMonsterAbility>(index)) {
        case eMonsterAbility::WallTime:
        case eMonsterAbility::IceTime:
            v = 10.0f * b + 30.0f + m;
            break;
        case eMonsterAbility::JackpotPoint:
            v = (5.0f * b + m) * 0.0005f + 0.001f;
            // The cap is reached when 5b + m is 38: 38 * 0.0005 + 0.001 is 0.02.
            if (v > 0.02f) {
                v = 0.02f;
            }
            break;
        case eMonsterAbility::BossTime:
            v = 7.0f * b + 30.0f + m;
            break;
        case eMonsterAbility::BonusExp:
            v = 0.5f * m + 3.0f * b;
            break;
        case eMonsterAbility::CoinShower:
            v = std::min(10.0f * b + 10.0f + m, 100.0f);
            break;
        case eMonsterAbility::ShotCoinWaitTime:
            // Figures shorten the wait down to a floor of 0.5, which four boss figures alone
            // reach: 2.5 - 4 * 0.5. The floor also keeps the later division in GetAbilityExplain
            // away from zero.
            v = std::max(2.5f - (0.1f * m + 0.5f * b), 0.5f);
            break;
        case eMonsterAbility::OfflineCoinMax:
            v = 5.0f * m + 30.0f * b + 300.0f;
            break;
        case eMonsterAbility::ArrowPower:
            v = 0.1f * m + (0.5f * b + 1.0f);
            break;
        case eMonsterAbility::CoinRegenerationTime:
            // Ten normal and five boss figures give 20 - (2 + 5), or 13; the result never falls
            // below 4.
            v = std::max(20.0f - (0.2f * m + b), 4.0f);
            break;
        default:
            break;
    }
    m_ability[static_cast<size_t>(index)] = v;
}

int UserInfo::GetMonsterMax() const {
    static constexpr int kFirstLevel[] = {80, 55, 35, 20, 15, 10, 7, 4};
    static constexpr int kKinds[] = {10, 9, 8, 7, 6, 5, 4, 3};
    // The first threshold met wins, so kFirstLevel must stay in descending order and line up with
    // kKinds. Level 12 passes over 80 to 15, stops at 10 and gives 5; levels below 4 give 2.
    for (size_t i = 0; i < std::size(kFirstLevel); ++i) {
        if (m_level >= kFirstLevel[i]) {
            return kKinds[i];
        }
    }
    return 2;
}

// The BonusExp ability is added on every call, on top of addexp. m_nextexp is the reciprocal of
// the experience needed, so p is the progress as a fraction. Experience is held at 1 for display,
// while the result is true only when p is above 1. Nothing is stored and the level stays as it is;
// that is LevelUp's work.
bool UserInfo::AddExp(float addexp) {
    m_exp = std::min(m_exp + (m_ability[ToInt(eMonsterAbility::BonusExp)] + addexp),
                     ProfileKeys::kMaxExp);
    const float p = m_exp * m_nextexp;
    Experience = std::min(p, 1.0f);
    return p > 1.0f;
}

int UserInfo::LevelUp() {
    const int old = m_level;
    m_level = ProfileKeys::AddClamped(old, 1, 1, ProfileKeys::kMaxLevel);
    // The statistics must get the experience and requirement of the level just finished, so this
    // comes before both are reset. The test avoids dividing by zero when m_nextexp is not set.
    PlayStats::Get().LevelUp(m_level, m_exp, m_nextexp > 0.0f ? 1.0f / m_nextexp : 0.0f);
    CanMonsterLevel = GetMonsterMax();
    m_exp = 0.0f;
    Experience = 0.0f;
    // The next requirement is computed from the level before the increase: going from 4 to 5 it is
    // 40 plus levelupbase. Experience beyond the old requirement is not carried over.
    m_nextexp = 1.0f / static_cast<float>(10 * old + GameDefine::levelupbase);
    Prefs().SetInt("l", m_level);
    Prefs().SetFloat("e", m_exp);
    return m_level;
}

void UserInfo::AddCoin(int addcoin) {
    CoinNum = Coins(CoinNum, addcoin);
    Prefs().SetInt("c", CoinNum);
}

void UserInfo::AddCash(int addcash) {
    Cash = Coins(Cash, addcash);
    Prefs().SetInt("g", Cash);
}

void UserInfo::BuyCoinByCash(int usecash, int addcoin) {
    // The price is widened before it is negated, because negating the smallest int would overflow.
    Cash = Coins(Cash, -int64_t{usecash});
    CoinNum = Coins(CoinNum, addcoin);
    // During double chance the same amount is added a second time, with each addition saturating
    // on its own.
    if (bTimeDC) {
        CoinNum = Coins(CoinNum, addcoin);
    }
    PlayStats::Get().ItemBought(-1, bTimeDC ? 2 * addcoin : addcoin);
    Prefs().SetInt("c", CoinNum);
    Prefs().SetInt("g", Cash);
}

void UserInfo::BuyItemByCash(int usecash, int itemidx, int itemcount) {
    // Rows are shifted by one against item indices: row 0 is the bundle that adds itemcount of
    // every item, and row n stands for item n - 1. That is why one more than kItems is allowed.
    if (!InRange(itemidx, kItems + 1, "item row")) {
        return;
    }
    Cash = Coins(Cash, -int64_t{usecash});
    Prefs().SetInt("g", Cash);
    if (itemidx == 0) {
        for (int n = 0; n < kItems; ++n) {
            PlayStats::Get().ItemBought(n, itemcount);
            m_item_itm[static_cast<size_t>(n)] =
                Count(m_item_itm[static_cast<size_t>(n)], itemcount);
            Prefs().SetInt(Key('i', n), m_item_itm[static_cast<size_t>(n)]);
        }
        return;
    }
    PlayStats::Get().ItemBought(itemidx - 1, itemcount);
    AddGameItem(itemidx - 1, itemcount);
}

void UserInfo::BuyItemByCoin(int usecoin, int itemidx, int itemcount) {
    // Here itemidx is the item index itself, without the bundle row of BuyItemByCash.
    if (!InRange(itemidx, kItems, "item")) {
        return;
    }
    CoinNum = Coins(CoinNum, -int64_t{usecoin});
    Prefs().SetInt("c", CoinNum);
    PlayStats::Get().ItemBought(itemidx, itemcount, usecoin);
    AddGameItem(itemidx, itemcount);
}

void UserInfo::AddGameItem(int index, int count) {
    if (!InRange(index, kItems, "item")) {
        return;
    }
    m_item_itm[static_cast<size_t>(index)] = Count(m_item_itm[static_cast<size_t>(index)], count);
    Prefs().SetInt(Key('i', index), m_item_itm[static_cast<size_t>(index)]);
}

bool UserInfo::UseGameItem(int itemidx) {
    if (!InRange(itemidx, kItems, "item")) {
        return false;
    }
    int& count = m_item_itm[static_cast<size_t>(itemidx)];
    // The count is tested before it is lowered, so using an item can't take it below zero; a false
    // result means nothing was changed or recorded.
    if (count <= 0) {
        return false;
    }
    --count;
    Prefs().SetInt(Key('i', itemidx), count);
    PlayStats::Get().ItemUsed(itemidx);
    return true;
}

void UserInfo::AddFigure(int index, bool bBoss) {
    if (!InRange(index, kMonsters, "figure")) {
        return;
    }
    const size_t i = static_cast<size_t>(index);
    PlayStats::Get().FigureGot(index, bBoss);
    const bool signedIn = engine::GameService::Get().IsSignedIn();
    if (bBoss) {
        m_item_boss[i] = Count(m_item_boss[i], 1);
        Prefs().SetInt(Key('b', index), m_item_boss[i]);
        PlaySound("getboss");
        // The flag is set only once the service confirms, so a failed report is tried again with
        // the next boss figure.
        if (signedIn && aBossFigure == 0) {
            ReportFigureAchievement("Achieve6Id", &UserInfo::aBossFigure, "Achieve6", 2);
        }
    } else {
        m_item_mon[i] = Count(m_item_mon[i], 1);
        Prefs().SetInt(Key('m', index), m_item_mon[i]);
        PlaySound("getfigure");
        if (signedIn) {
            if (aOneFigure == 0) {
                // At most one report is made per figure. The full collection is considered only
                // when the first-figure flag is already set, and it needs at least one normal
                // figure of every kind; boss figures don't count.
                ReportFigureAchievement("Achieve5Id", &UserInfo::aOneFigure, "Achieve5", 1);
            } else if (aAllFigure == 0 && std::all_of(m_item_mon.begin(), m_item_mon.end(),
                                                      [](int count) { return count >= 1; })) {
                ReportFigureAchievement("Achieve7Id", &UserInfo::aAllFigure, "Achieve7", 10);
            }
        }
    }
    // The ability depends on the counts changed above, so it is refreshed last, for this index
    // only.
    CalcAbility(index);
}

void UserInfo::ReportFigureAchievement(const char* achievementName, int UserInfo::*flag,
                                       const char* flagKey, int crystals) {
    const std::string id = engine::ProductSettings::Get().AchievementId(achievementName);
    // The answer may come after this profile is destroyed. The callback therefore captures the
    // weak cell and its own copy of the key instead of this and the caller's pointer.
    std::weak_ptr<UserInfo*> alive = m_alive;
    std::string key = flagKey;
    engine::GameService::Get().ReportProgress(id, 100.0,
                                              [alive, flag, key, crystals](bool success) {
                                                  auto self = alive.lock();
                                                  UserInfo* profile = self ? *self : nullptr;
                                                  // Two figures before the first answer make two
                                                  // reports: reward only once.
                                                  if (!success || !profile || profile->*flag != 0) {
                                                      return;
                                                  }
                                                  // The flag is set in memory and in the store before
                                                  // the gift, so a second answer that arrives later
                                                  // finds it set and gives nothing.
                                                  profile->*flag = 1;
                                                  Prefs().SetInt(key, 1);
                                                  profile->GiftCrystal(crystals);
                                              });
}

// On the field the game manager adds them and refreshes the crystal counter.
void UserInfo::GiftCrystal(int crystals) {
    if (GameManager::Manager) {
        GameManager::Manager->GiftCrystal(crystals);
    } else {
        AddCash(crystals);
    }
}

// w selects the count: 0 for normal figures, 1 for boss figures and any other value for the sum of
// both.
int UserInfo::GetMonCount(int index, int w) const {
    if (!InRange(index, kMonsters, "figure")) {
        return 0;
    }
    const size_t i = static_cast<size_t>(index);
    if (w == 0) {
        return m_item_mon[i];
    }
    if (w == 1) {
        return m_item_boss[i];
    }
    return m_item_mon[i] + m_item_boss[i];
}

// A figure already owned stays viewable even when the level has not unlocked its kind.
bool UserInfo::IsCanFigureView(int index) const {
    return index < CanMonsterLevel || GetMonCount(index, 2) > 0;
}

std::string UserInfo::GetAbilityExplain(int index) const {
    if (!InRange(index, ToInt(eMonsterAbility::Max), "ability")) {
        return {};
    }
    // x compares the current ability with its value when no figures are owned. A wall time of 45
    // against the base of 30 gives 1.5. BonusExp starts from zero, so 1 is added instead of
    // dividing.
    const float a = m_ability[static_cast<size_t>(index)];
    float x = 0.0f;
    switch (static_cast<eMonsterAbility>(index)) {
        case eMonsterAbility::WallTime:
        case eMonsterAbility::BossTime:
        case eMonsterAbility::IceTime:
            x = a / 30.0f;
            break;
        case eMonsterAbility::JackpotPoint:
            x = a / 0.001f;
            break;
        case eMonsterAbility::BonusExp:
            x = a + 1.0f;
            break;
        case eMonsterAbility::CoinShower:
            x = a / 10.0f;
            break;
        case eMonsterAbility::ShotCoinWaitTime:
            // A shorter wait is better, so the base is divided by the current value: a wait of
            // 1.25 gives 2. CoinRegenerationTime is turned round in the same way.
            x = 2.5f / a;
            break;
        case eMonsterAbility::OfflineCoinMax:
            x = a / 300.0f;
            break;
        case eMonsterAbility::ArrowPower:
            x = a;
            break;
        case eMonsterAbility::CoinRegenerationTime:
            x = 20.0f / a;
            break;
        default:
            break;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "+ %.2f%%", static_cast<double>(x));
    return buf;
}

bool UserInfo::AddJackPot(bool bFull) {
    // A full award adds the whole gauge at once, so the threshold is met whatever was there
    // before.
    const float gain = bFull ? 1.0f : m_ability[ToInt(eMonsterAbility::JackpotPoint)];
    JackPotPoint += gain;
    if (JackPotPoint >= 1.0f) {
        JackPotPoint = 1.0f;
        // Only the full gauge is stored at this point; smaller gains stay in memory.
        Prefs().SetFloat("j", 1.0f);
        return true;
    }
    return false;
}

void UserInfo::SetJackPotGift(eLotteSlot selectslot) {
    PlayStats::Get().Jackpot(ToInt(selectslot));
    // The gauge is emptied before the slot is looked at, so the field payouts, which return early,
    // use it up as well.
    JackPotPoint = 0.0f;
    switch (selectslot) {
        case eLotteSlot::GetCoin_10:
            CoinNum = Coins(CoinNum, 10);
            break;
        case eLotteSlot::GetCoin_20:
            CoinNum = Coins(CoinNum, 20);
            break;
        case eLotteSlot::GetCoin_50:
            CoinNum = Coins(CoinNum, 50);
            break;
        case eLotteSlot::GetCoin_100:
            CoinNum = Coins(CoinNum, 100);
            break;
        case eLotteSlot::GetCoin_200:
            CoinNum = Coins(CoinNum, 200);
            break;
        case eLotteSlot::GetCoin_300:
            CoinNum = Coins(CoinNum, 300);
            break;
        case eLotteSlot::GetCoin_400:
            CoinNum = Coins(CoinNum, 400);
            break;
        case eLotteSlot::DropCoin_20:
        case eLotteSlot::DropCoin_30:
        case eLotteSlot::DropCoin_40:
        case eLotteSlot::DropCoin_50:
            // Paid out on the field by the jackpot event.
            return;
        case eLotteSlot::ItemWall:
            m_item_itm[ToInt(eGameItem::Wall)] = Count(m_item_itm[ToInt(eGameItem::Wall)], 1);
            break;
        case eLotteSlot::ItemDoubleShot:
            m_item_itm[ToInt(eGameItem::DoubleShot)] =
                Count(m_item_itm[ToInt(eGameItem::DoubleShot)], 1);
            break;
        case eLotteSlot::ItemMultiShot:
            m_item_itm[ToInt(eGameItem::MultiShot)] =
                Count(m_item_itm[ToInt(eGameItem::MultiShot)], 1);
            break;
        case eLotteSlot::ItemIce:
            m_item_itm[ToInt(eGameItem::Ice)] = Count(m_item_itm[ToInt(eGameItem::Ice)], 1);
            break;
        case eLotteSlot::ItemUnlimitedShot:
            m_item_itm[ToInt(eGameItem::Unlimited)] =
                Count(m_item_itm[ToInt(eGameItem::Unlimited)], 1);
            break;
        case eLotteSlot::ItemDoubleCoin:
            m_item_itm[ToInt(eGameItem::DoubleCoin)] =
                Count(m_item_itm[ToInt(eGameItem::DoubleCoin)], 1);
            break;
        case eLotteSlot::RandomCollection:
            m_item_itm[ToInt(eGameItem::RandomItem)] =
                Count(m_item_itm[ToInt(eGameItem::RandomItem)], 1);
            break;
        default:
            break;
    }
    // The coins and items above were changed only in memory, so they are handed on for saving
    // here, once for whichever slot was drawn.
    SimpleSave();
}

int64_t UserInfo::GetLeaderBoardScore() const {
    // A damaged stored experience (NaN, huge) must not make the conversion undefined.
    const double exp = std::isfinite(m_exp) ? std::trunc(static_cast<double>(m_exp)) : 0.0;
    // The level counts in thousands and the whole part of the experience is added: level 12 with
    // 345.9 gives 12345. The level is widened first so that the product is formed in 64 bits.
    return static_cast<int64_t>(m_level) * 1000 +
           static_cast<int64_t>(std::clamp(exp, -1e15, 1e15));
}

std::string UserInfo::ToString() const {
    return "Ver:" + std::to_string(GameDefine::ProgramVersion) + ", Lv:" + std::to_string(m_level);
}
