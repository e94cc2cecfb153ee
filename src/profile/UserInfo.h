#pragma once
// The player profile: level and experience, coins, crystals, the jackpot gauge, items,
// figures and the abilities they give, play statistics, options and achievement flags.
//
// One per process, made by GlobalData's start-up and published in Manager (cleared again if
// it is destroyed). Construction reads the options, loads the stored profile with its offline
// coin regeneration and the double-chance period. Single values are written to the preference
// store as they change; Save() and SimpleSave() write the rest. Bad indices are refused with a
// note on stderr. Main thread only; achievement answers arrive on the main thread.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "definitions/Enums.h"
#include "platform/time/DateTime.h"

class UserInfo {
public:
    static constexpr float coin_chargetimeonline_s = 20.0f;
    static constexpr double coin_chargetimeoffline_m = 5.0;
    static constexpr int coin_chargemax = 300;
    static constexpr float def_walltime = 30.0f;
    static constexpr float def_icetime = 30.0f;
    static constexpr float def_bosstime = 30.0f;
    static constexpr float shotcoin_waittime = 2.5f;
    static constexpr float jackpot_onepoint = 0.001f;
    static constexpr float coinshower_fromcoin = 10.0f;
    static constexpr int kMonsters = ToInt(eMonsterIndex::Max);
    static constexpr int kItems = ToInt(eGameItem::Max);

    static inline UserInfo* Manager = nullptr;

    int64_t userdbid = 0;
    std::string userID;
    int m_level = 0;
    int CanMonsterLevel = 1;
    float m_exp = 0.0f;
    float m_nextexp = 1.0f;
    float Experience = 0.0f;
    int TodayChargeCoin = 0;
    int CoinNum = 300;
    int Cash = 5;
    float JackPotPoint = 0.0f;
    int shotcoinmax = 4;
    bool bTimeDC = false;
    float fTimeDC = 0.0f;
    std::array<int, kMonsters> m_item_mon{};
    std::array<int, kMonsters> m_item_boss{};
    std::array<int, kItems> m_item_itm{};
    std::array<float, ToInt(eMonsterAbility::Max)> m_ability{};
    int m_playcount = 0;
    int m_playtimesec = 0;
    engine::DateTime m_startgametime;
    bool bOnBGM = true;
    bool bOnSound = true;
    bool bHQ = true;
    int aOneFigure = 0;
    int aBossFigure = 0;
    int aAllFigure = 0;

    UserInfo();
    ~UserInfo();
    UserInfo(const UserInfo&) = delete;
    UserInfo& operator=(const UserInfo&) = delete;

    int Level() const { return m_level; }
    float GetAbility(int index) const;
    float GetAbility(eMonsterAbility index) const { return GetAbility(ToInt(index)); }
    void CalcAbility(int index);
    int GetMonsterMax() const;

    // True when a level-up is due (progress strictly past full).
    bool AddExp(float addexp);
    int LevelUp();

    void AddCoin(int addcoin);
    void AddCash(int addcash);
    void BuyCoinByCash(int usecash, int addcoin);
    // itemidx: item-database item row 0 (all items) to 8.
    void BuyItemByCash(int usecash, int itemidx, int itemcount);
    // itemidx: an eGameItem value.
    void BuyItemByCoin(int usecoin, int itemidx, int itemcount);
    void AddGameItem(int index, int count);
    bool UseGameItem(int itemidx);
    std::array<int, kItems>& GetItemList() { return m_item_itm; }

    void AddFigure(int index, bool bBoss);
    // w 0: normal figures, 1: boss figures, otherwise both.
    int GetMonCount(int index, int w) const;
    bool IsCanFigureView(int index) const;
    std::string GetAbilityExplain(int index) const;

    bool AddJackPot(bool bFull);
    void SetJackPotGift(eLotteSlot selectslot);

    int64_t GetLeaderBoardScore() const;
    std::string ToString() const;
    void CheckDoubleChance() {}

    void Save();
    void SimpleSave();
    void SetToggleOption(int index);

private:
    void ReadOptions();
    void Load();
    void LoadStoredProfile();
    void RegenerateOfflineCoins();
    void ReadDoubleChance();
    void ReportFigureAchievement(const char* achievementName, int UserInfo::*flag,
                                 const char* flagKey, int crystals);
    void GiftCrystal(int crystals);

    // Achievement answers may come after this profile is gone (tests); they check this first.
    std::shared_ptr<UserInfo*> m_alive;
    engine::DateTime m_lastSaveTime;
    bool m_bSavedThisRun = false;
};
