/*
 * Sets up and holds the coin field: it looks up the scene's templates, panels and controllers,
 * loads materials, and switches the play screen between game states. GetManager finds or creates
 * the shared instance and runs Startup once; GameStart then needs what Startup made, and calls
 * initUI after the user data is in place. Templates are kept hidden as sources to copy from. A
 * missing scene piece is reported and stored as null, so users of these pointers have to test
 * them. ChangeStatus and showHearts redraw the panel from the stored state.
 */
#include "field/GameManager.h"

#include <cstdio>
#include <string>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "effects/EffectCoinDrop.h"
#include "effects/EffectManager.h"
#include "effects/EffectMonsterHitText.h"
#include "effects/SoundManager.h"
#include "field/BottomScript.h"
#include "field/PayFlier.h"
#include "field/SideController.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"
#include "puzzle/JewelMachine.h"
#include "ui/MyItemListScript.h"

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {

constexpr const char* kPlayPanel = "/UICamera/PanelManager/PlayPanel";

// The coin materials in GetCommonMaterial order.
constexpr const char* kCoinMaterials[] = {
    "Materials/coin_2coin", "Materials/coin_10xp",   "Materials/coin_30xp",
    "Materials/coin_wall",  "Materials/coin_shower", "Materials/coin_ice",
    "Materials/coin_q",     "Materials/coin_5coin",  "Materials/coin_10coin",
};

// Content the field cannot do without; a missing piece is named once and the field goes on
// without it.
engine::GameObject* FindRequired(std::string_view path) {
    engine::GameObject* obj = engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    if (!obj) {
        std::fprintf(stderr, "field: the scene has no %.*s\n", static_cast<int>(path.size()),
                     path.data());
    }
    return obj;
}

engine::GameObject* FindChildRequired(engine::GameObject* root, std::string_view path) {
    engine::GameObject* obj = root ? root->FindChild(path) : nullptr;
    // Silent when the root itself is missing, since that was reported already and each child would
    // add another line.
    if (!obj && root) {
        std::fprintf(stderr, "field: %s has no child %.*s\n", root->Path().c_str(),
                     static_cast<int>(path.size()), path.data());
    }
    return obj;
}

// Accepts null, so scene pieces that were not found can be passed straight in.
void SetActive(engine::GameObject* obj, bool active) {
    if (obj) {
        obj->SetActive(active);
    }
}

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

}  // namespace

GameManager::GameManager() {
    m_hashcodelist.reserve(3);
    m_materiallist.reserve(9);
    m_itembox.reserve(8);
    m_medallist.reserve(100);
    m_shotlist.reserve(5);
    m_payflierlist.reserve(payfliermax);
    bindMethods();
}

// A copy (Instantiate) is a fresh, unstarted game manager.
GameManager::GameManager(const GameManager& other) : ComponentT(other) {
    bindMethods();
}

// Manager is cleared only by the instance it points to, so destroying a copy leaves the live one
// reachable. OnDestroy does the same work, so unlinkSaves has to bear being called twice.
GameManager::~GameManager() {
    unlinkSaves();
    if (Manager == this) {
        Manager = nullptr;
    }
}

void GameManager::bindMethods() {
    BindMethod("restoreShotCoin", &GameManager::restoreShotCoin);
    BindMethod("postLevelUp", &GameManager::postLevelUp);
    BindMethod("levelUpEnd", &GameManager::levelUpEnd);
    BindMethod("BossTimeStart", &GameManager::BossTimeStart);
    BindMethod("doBossFightStart", &GameManager::doBossFightStart);
    BindMethod("restoreShotCoinTutorial", &GameManager::restoreShotCoinTutorial);
}

// Reuses an instance in the scene before creating one. Reading Manager directly skips this and may
// give null.
GameManager* GameManager::GetManager() {
    if (!Manager) {
        Manager = engine::SceneManager::Get().FindObjectOfType<GameManager>();
        if (!Manager) {
            Manager = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        }
    }
    if (!Manager->m_bStarted) {
        Manager->Startup();
    }
    return Manager;
}

void GameManager::OnDestroy() {
    unlinkSaves();
    if (Manager == this) {
        Manager = nullptr;
    }
}

void GameManager::addMaterial(std::string_view name) {
    // A missing material file still gives a plain one (reported by the loader), so the
    // indices of the later materials stay right.
    if (auto material = engine::Material::Load(name)) {
        m_materiallist.push_back(std::move(material));
    }
}

void GameManager::addhashcode(std::string_view code) {
    m_hashcodelist.push_back(engine::NameHash(code));
}

void GameManager::Startup() {
    // Set first, so a GetManager call made while this runs returns the instance instead of
    // starting it again.
    m_bStarted = true;
    GameDefine::bodyhashcode = static_cast<int>(engine::NameHash("body"));
    m_hashcodelist.clear();
    addhashcode("neo");
    addhashcode("gitm");
    addhashcode("figure");
    // Made here because GameStart calls its Startup without a null test.
    m_SlotMachine = std::make_unique<JewelMachine>();
    m_materiallist.clear();
    // The list order is the index coins ask for: 7 is coin_5coin, 8 is coin_10coin, the look of
    // eCoinType_big.
    for (const char* path : kCoinMaterials) {
        addMaterial(path);
    }
    m_hitmaterial = engine::Material::Load("Materials/monhit");
    const engine::PrefStore& prefs = engine::PrefStore::Get();
    aLevelup = prefs.GetInt("Achieve1", 0);
    aLevel10 = prefs.GetInt("Achieve2", 0);
}

// Builds a playable field in dependency order: user data, templates, table, monsters, UI, hearts
// and last the save links. Startup must have run before.
void GameManager::GameStart() {
    m_soundmanager = SoundManager::GetManager();
    // The lines below dereference UserInfo::Manager, so GlobalData::GetManager is relied on to
    // have set it.
    if (!UserInfo::Manager) {
        GlobalData::GetManager();
    }
    m_spUserInfo = UserInfo::Manager;
    m_userShotCoinWaitTime = m_spUserInfo->GetAbility(eMonsterAbility::ShotCoinWaitTime);
    m_status = eGameManagerStatus::GamePlay;
    // The cast drops fractions: 29.8 gives a charge time of 29 seconds.
    m_userCoinChargeTimeSec =
        static_cast<int>(m_spUserInfo->GetAbility(eMonsterAbility::CoinRegenerationTime));

    // The effect pool is optional content; its templates stay hidden.
    if (engine::GameObject* group =
            engine::SceneManager::Get().ActiveScene().FindByPath("/effectgroup", true)) {
        m_effectmanager = group->GetComponent<EffectManager>();
        group->SetActive(false);
    }
    m_SlotMachine->Startup("/jewelmachine");

    m_src_shot = FindRequired("/shotheart");
    m_src_medal = FindRequired("/coin");
    SetActive(m_src_shot, false);
    SetActive(m_src_medal, false);
    if (engine::GameObject* bottom = FindRequired("/house/bottom")) {
        m_bottomctrl = bottom->GetComponent<BottomScript>();
    }
    for (int i = 0; i < 10; ++i) {
        m_monarray[i] = FindRequired("/mon_" + std::to_string(i));
        m_figarray[i] = FindRequired("/sm" + std::to_string(i));
        SetActive(m_monarray[i], false);
        SetActive(m_figarray[i], false);
    }
    m_itembox.clear();
    for (int i = 1; i <= 8; ++i) {
        engine::GameObject* item = FindRequired("/g00" + std::to_string(i));
        // Pushed even when null, so that the index stays one below the object's number: /g001 is 0
        // and /g008 is 7.
        m_itembox.push_back(item);
        SetActive(item, false);
    }
    m_jewelobject = FindRequired("/jewel");
    m_monlife = FindRequired("/monlife");
    SetActive(m_jewelobject, false);
    SetActive(m_monlife, false);
    if (engine::GameObject* side = FindRequired("/house/side")) {
        m_sidectrl = side->GetComponent<SideController>();
    }
    if (m_sidectrl) {
        m_sidectrl->Init();
    }

    if (!loadCoinTable()) {
        initCoinTable();
    }
    for (int slot = 0; slot < monshowcount; ++slot) {
        // Slots are spaced evenly: slot 2 stands at mon_startx plus two gaps.
        AddMonster(slot, mon_startx + mon_gapx * static_cast<float>(slot));
    }
    initUI();

    // The cap keeps the loop below inside m_heartarray, whose slots initUI fills up to
    // shotcoin_max. The loop has to follow initUI, which hides every heart.
    m_shotcoin_cannum = std::min(m_spUserInfo->shotcoinmax, shotcoin_max);
    m_shotcoin_canmax = m_shotcoin_cannum;
    for (int i = 0; i < m_shotcoin_cannum; ++i) {
        SetActive(m_heartarray[i], true);
    }

    m_bJackPotStart = false;
    // Reset explicitly, so a second GameStart carries none of these values over from the game
    // before.
    m_nc_s_idx = m_nc_e_idx = m_sc_s_idx = m_sc_e_idx = 0;
    m_nc_overflow.clear();
    m_sc_overflow.clear();
    m_showercoincount = 0;
    m_fShowerUpdateTime = 0.0f;
    m_nUIIndicator = 0;
    m_bBossMode = m_bLevelUpIng = false;
    m_bMultiShot = m_bDoubleCoin = m_bUnlimited = m_bDoubleShot = false;
    m_fNextAutoSaveTime = engine::Time::GameTime() + autosavetime;
    // Comes last, when the table, the monsters and the UI are in place.
    linkSaves();
}

// Finds the play panel's parts and fills them from the user data, so m_spUserInfo and
// m_userCoinChargeTimeSec must be set first.
void GameManager::initUI() {
    m_playPanel = FindRequired(kPlayPanel);
    engine::GameObject* panel = m_playPanel;
    engine::GameObject* coindrop = FindChildRequired(panel, "scr_coindrop");
    m_eff_coindrop = coindrop ? coindrop->GetComponent<EffectCoinDrop>() : nullptr;
    engine::GameObject* monhit = FindChildRequired(panel, "t_monhit");
    m_eff_monhittext = monhit ? monhit->GetComponent<EffectMonsterHitText>() : nullptr;
    m_bossmodetext = FindChildRequired(panel, "evt_bossmode");
    m_uiCoinTime = FindLabel(panel, "a_l_t/t_cointime");
    m_uiJackPotBar = FindBar(panel, "a_l/u_jackpot");
    // Points above 1 are shown as a full bar: 1.3 becomes 1.
    SetBar(m_uiJackPotBar, std::min(m_spUserInfo->JackPotPoint, 1.0f));
    m_uiLevelUp = FindPanel(panel, "evt_levelup");
    m_msgobj = FindMsgScript(panel, "t_msg");
    if (engine::GameObject* list = FindChildRequired(panel, "a_r/u_myitem/u_myitemlist")) {
        m_myitemlistscript = list->GetComponent<MyItemListScript>();
    }
    for (int i = 0; i < shotcoin_max; ++i) {
        m_heartarray[i] = FindChildRequired(panel, "h_slot" + std::to_string(i));
        SetActive(m_heartarray[i], false);
    }
    m_heartempty = FindPanelAt(std::string(kPlayPanel) + "/h_empty");

    m_nGiveCoinTimeCount = m_userCoinChargeTimeSec;
    SetLabel(m_uiCoinTime, std::to_string(m_nGiveCoinTimeCount));
    m_fNextGiveCoinUpdateTime = 0.0f;

    m_uiUserCoin = FindLabel(panel, "a_l_t/b_coin/us_coin");
    m_uiUserCoinAni = FindOwnPanel(panel, "a_l_t/b_coin/us_coin");
    SetLabel(m_uiUserCoin, std::to_string(m_spUserInfo->CoinNum));
    m_uiUserCash = FindLabel(panel, "a_r_t/b_cash/us_cash");
    m_uiUserCashAni = FindOwnPanel(panel, "a_r_t/b_cash/us_cash");
    SetLabel(m_uiUserCash, std::to_string(m_spUserInfo->Cash));
    DcEventObject = FindChildRequired(panel, "a_l_t/b_coin/dcevt");
    dcevttext = FindLabel(panel, "a_l_t/b_coin/dcevt/evttime");
    m_uiLevelExp = FindBar(panel, "u_lvback/u_lv");
    SetBar(m_uiLevelExp, m_spUserInfo->Experience);
    m_uiLevel = FindLabel(panel, "u_lvback/u_lv/us_level");
    SetLabel(m_uiLevel, LevelCaption(m_spUserInfo->Level()));
    m_payflierlist.clear();
    for (int i = 0; i < payfliermax; ++i) {
        engine::GameObject* obj = FindChildRequired(panel, "a_l_t/payflier" + std::to_string(i));
        // Missing fliers leave no gap, so the list can be shorter than payfliermax and its size is
        // the bound to use.
        if (PayFlier* flier = obj ? obj->GetComponent<PayFlier>() : nullptr) {
            m_payflierlist.push_back(flier);
        }
    }

    // A double chance still running in the user data goes on in whole seconds: 12.7 left gives a
    // count of 12, with the first step due one second from now.
    if (m_spUserInfo->bTimeDC) {
        m_bDoubleChance = true;
        m_fDoubleChanceTime = Now() + 1.0f;
        m_nDoubleChanceCount = static_cast<int>(m_spUserInfo->fTimeDC);
        SetLabel(dcevttext, std::to_string(m_nDoubleChanceCount));
    } else {
        m_bDoubleChance = false;
        SetActive(DcEventObject, false);
    }
}

std::shared_ptr<engine::Material> GameManager::GetCommonMaterial(int index) const {
    // Coins pass -1 for types without a look of their own, so an index out of range is a normal
    // case and gives null.
    if (index < 0 || index >= static_cast<int>(m_materiallist.size())) {
        return nullptr;
    }
    return m_materiallist[static_cast<size_t>(index)];
}

engine::GameObject* GameManager::CreateEffect(int id) {
    // Null without an effect pool, so callers have to test the result.
    return m_effectmanager ? m_effectmanager->CreateEffect(id) : nullptr;
}

EffectMoveAutoDelete* GameManager::PopEffect(int id) {
    return m_effectmanager ? m_effectmanager->PopEffect(id) : nullptr;
}

// Gives the hidden template itself, not a copy, and null for an index outside the array or a
// figure the scene lacks.
engine::GameObject* GameManager::GetFigure(int monindex) const {
    if (monindex < 0 || monindex >= static_cast<int>(m_figarray.size())) {
        return nullptr;
    }
    return m_figarray[static_cast<size_t>(monindex)];
}

// JackPot hides the play panel, Tutorial and GamePlayToJackPot only store the status, and GamePlay
// goes on to refresh the panel from current values and reset its event displays.
void GameManager::ChangeStatus(eGameManagerStatus status) {
    // Tests the status being left, so it must come before the assignment.
    if (m_status == eGameManagerStatus::GamePlayToJackPot) {
        SetActive(BarObject(m_uiJackPotBar), true);
    }
    m_status = status;
    switch (status) {
        case eGameManagerStatus::JackPot:
            SetActive(m_playPanel, false);
            return;
        case eGameManagerStatus::GamePlayToJackPot:
        case eGameManagerStatus::Tutorial:
            return;
        case eGameManagerStatus::GamePlay:
            break;
    }
    // Before GameStart there is no user info, and the bar shows empty.
    SetBar(m_uiJackPotBar, m_spUserInfo ? m_spUserInfo->JackPotPoint : 0.0f);
    SetActive(m_playPanel, true);
    SetActive(m_bossmodetext, false);
    SetActive(PanelObject(m_uiLevelUp), false);
    if (m_eff_coindrop) {
        m_eff_coindrop->ChangeStatus();
    }
    if (m_eff_monhittext) {
        m_eff_monhittext->ChangeStatus();
    }
    MsgChangeStatus();
    if (m_myitemlistscript) {
        m_myitemlistscript->ChangeStatus();
    }
    showHearts();
}

void GameManager::showHearts() {
    for (int i = 0; i < shotcoin_max; ++i) {
        // Hearts fill from slot 0: with m_shotcoin_cannum at 3, slots 0 to 2 show. While
        // m_bUnlimited is set, none do.
        SetActive(m_heartarray[i], !m_bUnlimited && i < m_shotcoin_cannum);
    }
}
