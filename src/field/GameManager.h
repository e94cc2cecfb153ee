#pragma once
// The owner of the game scene's pusher field: status, coin pool and coin queues, shots, the
// monsters on the rail, item effects in force, level-up and boss-time flags, the play panel's
// counters, online coin regeneration and the double-chance countdown.
//
// One per scene, in Manager; GetManager finds or creates it and runs Startup once. Everything
// on the field reaches it through Manager, which is cleared when the object is destroyed.
// Scene objects it binds at GameStart belong to the same scene and outlive every use here.
// Main thread only; delayed calls ("restoreShotCoin", "postLevelUp", "levelUpEnd",
// "BossTimeStart", "doBossFightStart") run on game time.
#include <array>
#include <cstdint>
#include <deque>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/Enums.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

namespace engine {
class UILabel;
class UIProgressBar;
class UIPanel;
class Material;
class PrefStore;
}  // namespace engine

class UserInfo;
class SoundManager;
class JewelMachine;
class EffectManager;
class EffectCoinDrop;
class EffectMonsterHitText;
class EffectMoveAutoDelete;
class MsgScript;
class MyItemListScript;
class SideController;
class BottomScript;
class DropCoinScript;
class ShotObject;
class PayFlier;
class Monster;
class BossMonster;
class TutorialMonster;

class GameManager : public engine::ComponentT<GameManager, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "GameManager";

    // Field and hearts.
    static constexpr int shotcoin_max = 5;
    static constexpr int monshowcount = 8;
    static constexpr int payfliermax = 12;
    static constexpr float showerupdatetime = 0.2f;
    // Seconds of play between two full saves of profile and field, so that a crash or a kill
    // costs at most this much play.
    static constexpr float autosavetime = 30.0f;

    // Monsters on the rail.
    static constexpr float mon_startx = 8.0f;
    static constexpr float mon_starty = 6.1f;
    static constexpr float mon_startz = -3.0f;
    static constexpr float mon_gapx = 4.0f;
    static constexpr float mon_lastposx = 32.0f;
    static constexpr float monsterfigurechange = 0.015f;

    // Coin drops.
    static constexpr float coindrop_y = 5.7f;
    static constexpr float coindrop_z = -1.7f;
    static constexpr float dropend_x = 3.3f;
    static constexpr float itemdrop_x = 3.0f;
    static constexpr float itemdrop_y = 7.0f;
    static constexpr float itemdrop_z = 4.5f;
    static constexpr float showercoin_x = 2.0f;
    static constexpr float showercoin_y = 8.5f;
    static constexpr float showercoin_z = 5.0f;
    static constexpr int normalcoin_max = 10;
    static constexpr int specialcoin_max = 10;

    // Shots.
    static constexpr float shotstarty = 1.327f;
    static constexpr float shotstartz = 10.897f;
    static constexpr float shotendy = 7.478f;
    static constexpr float shotguidex = 3.0f;
    static constexpr float shotpower = 25.0f;

    // Payout.
    static constexpr int jewelindex = 104;
    static constexpr float figuredrop_x = -1.35f;
    static constexpr float figuredrop_y = 20.0f;
    static constexpr float figuredrop_z = 1.0f;

    // Bits of m_nUIIndicator.
    static constexpr unsigned kUICoinTime = 0x01;
    static constexpr unsigned kUICoin = 0x02;
    static constexpr unsigned kUIJackPot = 0x04;
    static constexpr unsigned kUIExp = 0x08;
    static constexpr unsigned kUIItemList = 0x10;
    static constexpr unsigned kUICash = 0x20;

    static inline GameManager* Manager = nullptr;
    static GameManager* GetManager();

    eGameManagerStatus m_status = eGameManagerStatus::GamePlay;
    engine::GameObject* m_src_medal = nullptr;
    engine::GameObject* m_src_shot = nullptr;
    int m_shotcoin_cannum = 0;
    int m_shotcoin_canmax = 0;
    SideController* m_sidectrl = nullptr;
    BottomScript* m_bottomctrl = nullptr;
    std::vector<uint32_t> m_hashcodelist;
    std::vector<std::shared_ptr<engine::Material>> m_materiallist;
    std::array<engine::GameObject*, shotcoin_max> m_heartarray{};
    std::array<engine::GameObject*, 10> m_monarray{};
    std::array<engine::GameObject*, 10> m_figarray{};
    // A dead monster puts its replacement into its slot before it destroys itself, so a slot
    // never holds a destroyed monster.
    std::array<Monster*, monshowcount> m_monlist{};
    std::vector<TutorialMonster*> m_tmonlist;
    std::vector<engine::GameObject*> m_itembox;
    engine::GameObject* m_jewelobject = nullptr;
    std::vector<DropCoinScript*> m_medallist;
    std::vector<ShotObject*> m_shotlist;
    std::vector<PayFlier*> m_payflierlist;
    std::unique_ptr<JewelMachine> m_SlotMachine;
    engine::GameObject* DcEventObject = nullptr;
    engine::UILabel* dcevttext = nullptr;
    bool m_bDoubleChance = false;
    float m_fDoubleChanceTime = 0.0f;
    int m_nDoubleChanceCount = 0;
    bool m_bMultiShot = false;
    bool m_bDoubleCoin = false;
    bool m_bUnlimited = false;
    bool m_bDoubleShot = false;
    bool m_bBossMode = false;
    bool m_bLevelUpIng = false;
    float m_userShotCoinWaitTime = 0.0f;
    int m_userCoinChargeTimeSec = 0;
    int m_nc_s_idx = 0;
    int m_nc_e_idx = 0;
    std::array<float, normalcoin_max> m_nc_list{};
    int m_sc_s_idx = 0;
    int m_sc_e_idx = 0;
    std::array<eCoinType, specialcoin_max> m_sc_list{};
    // Entries that arrive while a ring is full wait here, in order, and move into the ring as
    // it drains: a burst of hits never overwrites or loses a waiting coin.
    std::deque<float> m_nc_overflow;
    std::deque<eCoinType> m_sc_overflow;
    int m_showercoincount = 0;
    float m_fShowerUpdateTime = 0.0f;
    bool m_bJackPotStart = false;
    engine::GameObject* m_playPanel = nullptr;
    engine::UIProgressBar* m_uiJackPotBar = nullptr;
    engine::UILabel* m_uiCoinTime = nullptr;
    engine::UILabel* m_uiUserCoin = nullptr;
    engine::UIPanel* m_uiUserCoinAni = nullptr;
    engine::UILabel* m_uiUserCash = nullptr;
    engine::UIPanel* m_uiUserCashAni = nullptr;
    engine::UIProgressBar* m_uiLevelExp = nullptr;
    engine::UILabel* m_uiLevel = nullptr;
    engine::GameObject* m_bossmodetext = nullptr;
    engine::UIPanel* m_uiLevelUp = nullptr;
    EffectCoinDrop* m_eff_coindrop = nullptr;
    EffectMonsterHitText* m_eff_monhittext = nullptr;
    MsgScript* m_msgobj = nullptr;
    MyItemListScript* m_myitemlistscript = nullptr;
    engine::GameObject* m_monlife = nullptr;
    float m_fNextGiveCoinUpdateTime = 0.0f;
    int m_nGiveCoinTimeCount = 0;
    unsigned int m_nUIIndicator = 0;
    UserInfo* m_spUserInfo = nullptr;
    float m_fNextCheckDropCoinTime = 0.0f;
    int m_tutorialCoin = 100;
    std::shared_ptr<engine::Material> m_hitmaterial;
    bool m_bInitHeartReload = true;
    engine::UIPanel* m_heartempty = nullptr;
    EffectManager* m_effectmanager = nullptr;
    SoundManager* m_soundmanager = nullptr;
    int aLevelup = 0;
    int aLevel10 = 0;

    GameManager();
    GameManager(const GameManager& other);
    ~GameManager() override;

    void OnDestroy() override;
    void Update() override;

    // Core (GameManager.cpp).
    void Startup();
    void GameStart();
    void ChangeStatus(eGameManagerStatus status);
    void SetUIIndicator(unsigned int bitdata) { m_nUIIndicator |= bitdata; }
    std::shared_ptr<engine::Material> GetCommonMaterial(int index) const;
    engine::GameObject* CreateEffect(int id);
    EffectMoveAutoDelete* PopEffect(int id);
    engine::GameObject* GetFigure(int monindex) const;
    bool IsStarted() const { return m_bStarted; }

    // Coins and queues (GameManagerCoins.cpp).
    DropCoinScript* GetEmptyMedal();
    void initCoinTable();
    void pushSpecialCoin(eCoinType cointype);
    // The normal queue's writer for monster and boss hits: x is clamped to +-dropend_x.
    void pushNormalCoin(float x);
    void ChangeCoin(eCoinType cointype);
    void StartShowerCoin(int coincount);
    // Entries waiting in each queue, overflow included.
    int NormalQueueCount() const;
    int SpecialQueueCount() const;

    // The prize of one matched jewel group, jewelcount jewels above the smallest group
    // (src/puzzle/GameManagerJewelHit.cpp).
    void JewelHit(int jewelidx, int jewelcount);

    // Shooting (GameManagerShot.cpp).
    void ShotCoin(const glm::vec3& startpos, const glm::vec3& endpos);
    ShotObject* GetEmptyShot();
    void ShotEnd(bool bMonsterHit);
    void restoreShotCoin();

    // Payout (GameManagerPayout.cpp).
    void FallObject(engine::GameObject* obj, bool bScore);
    void addJackPotPoint(bool bFull);
    void evtJackPot();
    void dropGameItem(const glm::vec3& pos, eCoinType cointype);
    void DropCrystal();
    void figureDrop(int monindex, bool bBoss);
    void GiftCrystal(int addcount);

    // Monsters and boss (GameManagerMonsters.cpp).
    void AddMonster(int slot, float x);
    void RespawnMonster(int slot, float x);
    void HitMonster(int monindex, float x, bool bMove, bool bLive);
    void HitBoss(int monindex, float x, bool bAngry, bool bLive);
    void MonsterDie(int monindex);
    void BossTimeStart();
    void doBossFightStart();
    void BossTimeEnd(int monindex);

    // Items (GameManagerItems.cpp).
    void UseGameItem(eGameItem gameitem, bool itemuse);
    void ItemTimeEnd(eGameItem gameitem);
    void OnMyItemWindow();

    // Levels (GameManagerLevel.cpp).
    bool LevelUp();
    void postLevelUp();
    void levelUpEnd();
    void OnAchieveLevelUp(bool success);
    void OnAchieveLevel10(bool success);

    // The tutorial field (src/scenes/GameManagerTutorial.cpp): the tutorial's own start, its
    // shot, its payout into m_tutorialCoin and its two exercises. The player's coins are never
    // touched in the Tutorial status.
    static constexpr int tutorialcoin_start = 100;
    static constexpr int tutorialshot_max = 4;
    static constexpr float tutorialshot_waittime = 2.5f;
    void TutorialStart();
    void initUIForTutorial();
    void TutorialGo1();
    void TutorialGo2();
    void TutorialShotCoin(const glm::vec3& startpos, const glm::vec3& endpos);
    void restoreShotCoinTutorial();
    void FallObjectTutorial(engine::GameObject* obj, bool bScore);
    // The fixed puzzle has paid: the walking monsters and the rail stop, the scene goes on.
    void TutorialPuzzleEnd();
    // AddMonster's Tutorial branch: a TutorialMonster of a random kind 0 or 1 in the slot.
    void AddTutorialMonster(int slot, float x);

    // Field snapshot (GameManagerSnapshot.cpp). SaveGame writes "ct" (committed with the
    // frame, or by the caller's flush); loadCoinTable rebuilds it, false when there is none or
    // it cannot be read (reported once on stderr), and builds nothing then.
    void SaveGame();
    bool loadCoinTable();

    // A coin taken off the field goes back to the pool (once, however often it is returned).
    void ReturnMedal(DropCoinScript* coin);

    // Plays an effect sound through the sound manager; nothing without one.
    void PlaySound(std::string_view name);
    // The one-line message of the play panel.
    void ShowMessage(const std::string& text);

    // The play panel's widgets (GameManagerUI.cpp); each call is a no-op on a missing widget.
    static void SetLabel(engine::UILabel* label, const std::string& text);
    // "Lv 12" in the current language.
    static std::string LevelCaption(int level);
    static void SetBar(engine::UIProgressBar* bar, float value);
    static void ShowPanel(engine::UIPanel* panel);
    static void DismissPanel(engine::UIPanel* panel);
    static engine::GameObject* PanelObject(engine::UIPanel* panel);
    static engine::GameObject* BarObject(engine::UIProgressBar* bar);

private:
    // Widget lookups below the play panel; a missing one is reported and gives none.
    static engine::UILabel* FindLabel(engine::GameObject* root, std::string_view path);
    static engine::UIProgressBar* FindBar(engine::GameObject* root, std::string_view path);
    static engine::UIPanel* FindPanel(engine::GameObject* root, std::string_view path);
    static engine::UIPanel* FindPanelAt(const std::string& scenePath);
    // The panel a widget belongs to: on its own object or the nearest one above it.
    static engine::UIPanel* FindOwnPanel(engine::GameObject* root, std::string_view path);
    static MsgScript* FindMsgScript(engine::GameObject* root, std::string_view path);
    void MsgChangeStatus();

    // Calls into the game scene controller (GameManagerScene.cpp).
    void SceneEventJackPot();
    void SceneDCTimeUpdate();

    void initUI();
    void addMaterial(std::string_view name);
    void addhashcode(std::string_view code);
    void bindMethods();

    void updateGamePlay(float now);
    void updateTutorial(float now);
    void updateRegeneration(float now);
    void updateDoubleChance(float now);
    void refreshUI();
    void showerStep(float now);
    void restartCoinCountdown(float now);
    void showHearts();
    // The periodic full save of profile and field, in one commit, while the game scene plays.
    void autoSaveStep();
    // Keeps every commit of field-tied profile keys together with the field snapshot
    // (GameManagerSnapshot.cpp).
    void linkSaves();
    void unlinkSaves();
    void pairFieldWithProfile(engine::PrefStore& store);

    // Queue drains (GameManagerCoins.cpp).
    bool normalQueueEmpty() const { return m_nc_s_idx == m_nc_e_idx; }
    bool specialQueueEmpty() const { return m_sc_s_idx == m_sc_e_idx; }
    void dropNormalCoin();
    void dropSpecialCoin();
    void dropCoin(const glm::vec3& pos, eCoinType cointype);

    // Payout helpers (GameManagerPayout.cpp).
    void payCoin(DropCoinScript* coin, float now);
    void startPayFliers(float now, float x, int coins);

    bool m_bStarted = false;
    // Game time of the next full save; only the game scene's GameStart arms it.
    double m_fNextAutoSaveTime = std::numeric_limits<double>::infinity();
    engine::PrefStore* m_saveHookStore = nullptr;
    std::array<int, 2> m_saveHookIds{};
};
