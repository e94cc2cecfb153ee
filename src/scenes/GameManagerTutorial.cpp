// The game manager in its Tutorial status: the tutorial's start and play panel, its shot, its
// payout into the tutorial's own coins and the two exercises.
#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>
#include <string>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "definitions/WellRandom.h"
#include "effects/EffectCoinDrop.h"
#include "effects/SoundManager.h"
#include "field/BottomScript.h"
#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "field/Monster.h"
#include "field/ShotObject.h"
#include "field/SideController.h"
#include "platform/core/SceneManager.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"
#include "puzzle/JewelMachine.h"
#include "scenes/SceneTutorial.h"
#include "scenes/TutorialMonster.h"

namespace {

constexpr const char* kPlayPanel = "/UICamera/PanelManager/PlayPanel";
// Both the number of templates TutorialStart() looks up and the range AddTutorialMonster() draws
// from. The two must agree, or a kind could be drawn whose m_monarray entry is null.
constexpr int kTutorialMonsterKinds = 2;

// A missing object is reported on stderr and comes back as null, so the tutorial goes on without
// that part and callers must cope with null. The length is passed to the format because a
// string_view need not end in a zero byte.
engine::GameObject* FindInScene(std::string_view path) {
    engine::GameObject* obj = engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    if (!obj) {
        std::fprintf(stderr, "tutorial field: the scene has no %.*s\n",
                     static_cast<int>(path.size()), path.data());
    }
    return obj;
}

void SetActive(engine::GameObject* obj, bool active) {
    if (obj) {
        obj->SetActive(active);
    }
}

// Does more than look up a number: wall, ice and shower coins also start their effect, so call it
// once for each coin that scores. Those three count as 1 themselves.
int TutorialCoinValue(DropCoinScript& coin, GameManager& gm) {
    switch (coin.CoinType()) {
        case eCoinType::eCoinType_2coin:
            return 2;
        case eCoinType::eCoinType_5coin:
            return 5;
        case eCoinType::eCoinType_big:
            return 10;
        case eCoinType::eCoinType_Q:
            return WellRandom::Range(GameDefine::coinq_fromcoin) + 2;
        case eCoinType::eCoinType_wall:
            gm.UseGameItem(eGameItem::Wall, false);
            return 1;
        case eCoinType::eCoinType_ice:
            gm.UseGameItem(eGameItem::Ice, false);
            return 1;
        case eCoinType::eCoinType_coinshower:
            gm.StartShowerCoin(10);
            return 1;
        default:
            return 1;
    }
}

// The tutorial's copy of a monster template: a TutorialMonster, whatever the template carries.
TutorialMonster* MakeTutorialMonster(engine::GameObject* tmpl, int kind) {
    if (!tmpl) {
        std::fprintf(stderr, "tutorial field: no monster template %d\n", kind);
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(tmpl);
    // The ordinary Monster script is switched off so that it does not drive the copy alongside the
    // TutorialMonster.
    if (Monster* mon = copy->GetComponent<Monster>()) {
        mon->SetEnabled(false);
    }
    TutorialMonster* tmon = copy->GetComponent<TutorialMonster>();
    // A template without the script is reported but still usable, since the script is added to the
    // copy.
    if (!tmon) {
        std::fprintf(stderr, "tutorial field: monster template %s has no TutorialMonster\n",
                     tmpl->Path().c_str());
        tmon = copy->AddComponent<TutorialMonster>();
    }
    return tmon;
}

}  // namespace

// The rail's texture scroller is switched by type name, so a rail without one is simply still.
static void SetTutorialRailScroll(bool on) {
    engine::GameObject* rail =
        engine::SceneManager::Get().ActiveScene().FindByPath("/house/rail", true);
    if (!rail) {
        return;
    }
    for (size_t i = 0; i < rail->ComponentCount(); ++i) {
        if (auto* b = dynamic_cast<engine::Behaviour*>(rail->ComponentAt(i));
            b && b->TypeName() == "uvScroll") {
            b->SetEnabled(on);
        }
    }
}

// Puts the game manager into its tutorial state: templates are looked up and hidden, the panel is
// bound, then hearts, queues and bonus flags get their starting values. m_SlotMachine must already
// be set, since Startup() is called on it.
void GameManager::TutorialStart() {
    m_status = eGameManagerStatus::Tutorial;
    m_soundmanager = SoundManager::GetManager();
    if (!UserInfo::Manager) {
        GlobalData::GetManager();
    }
    // Read for item times only: the tutorial never changes the player's counters.
    m_spUserInfo = UserInfo::Manager;
    if (engine::GameObject* group =
            engine::SceneManager::Get().ActiveScene().FindByPath("/effectgroup", false)) {
        group->SetActive(false);
    }
    m_SlotMachine->Startup("/jewelmachine");
    m_src_shot = FindInScene("/shotheart");
    m_src_medal = FindInScene("/coin");
    SetActive(m_src_shot, false);
    SetActive(m_src_medal, false);
    if (engine::GameObject* bottom = FindInScene("/house/bottom")) {
        m_bottomctrl = bottom->GetComponent<BottomScript>();
    }
    m_monarray.fill(nullptr);
    for (int i = 0; i < kTutorialMonsterKinds; ++i) {
        m_monarray[static_cast<size_t>(i)] = FindInScene("/mon_" + std::to_string(i));
        SetActive(m_monarray[static_cast<size_t>(i)], false);
    }
    m_monlife = FindInScene("/monlife");
    SetActive(m_monlife, false);
    if (engine::GameObject* side = FindInScene("/house/side")) {
        m_sidectrl = side->GetComponent<SideController>();
    }
    if (m_sidectrl) {
        m_sidectrl->Init();
    }
    // Must come before the hearts are lit below: it fills m_heartarray and switches the hearts it
    // finds off.
    initUIForTutorial();

    m_shotcoin_cannum = tutorialshot_max;
    m_shotcoin_canmax = tutorialshot_max;
    for (int i = 0; i < m_shotcoin_cannum; ++i) {
        SetActive(m_heartarray[static_cast<size_t>(i)], true);
    }
    m_bJackPotStart = false;
    m_nc_s_idx = m_nc_e_idx = m_sc_s_idx = m_sc_e_idx = 0;
    m_nc_overflow.clear();
    m_sc_overflow.clear();
    m_showercoincount = 0;
    m_fShowerUpdateTime = 0.0f;
    m_nUIIndicator = 0;
    m_bBossMode = m_bLevelUpIng = false;
    m_bMultiShot = m_bDoubleCoin = m_bUnlimited = m_bDoubleShot = false;
}

void GameManager::initUIForTutorial() {
    m_playPanel = FindInScene(kPlayPanel);
    engine::GameObject* panel = m_playPanel;
    // EFFECTS: "scr_coindrop" and "t_monhit" carry the pop-ups and the combo counter once they
    // exist; until then both stay unbound.
    m_eff_coindrop = nullptr;
    m_eff_monhittext = nullptr;
    m_msgobj = FindMsgScript(panel, "t_msg");
    // Runs to shotcoin_max, not tutorialshot_max, so any slots beyond the tutorial's stock are
    // bound and stay dark.
    for (int i = 0; i < shotcoin_max; ++i) {
        engine::GameObject* heart =
            panel ? panel->FindChild("h_slot" + std::to_string(i)) : nullptr;
        if (!heart && panel) {
            std::fprintf(stderr, "tutorial field: %s has no h_slot%d\n", kPlayPanel, i);
        }
        m_heartarray[static_cast<size_t>(i)] = heart;
        SetActive(heart, false);
    }
    m_heartempty = FindPanelAt(std::string(kPlayPanel) + "/h_empty");
    m_uiUserCoin = FindLabel(panel, "a_l_t/b_coin/us_coin");
    m_uiUserCoinAni = FindOwnPanel(panel, "a_l_t/b_coin/us_coin");
    SetLabel(m_uiUserCoin, std::to_string(m_tutorialCoin));
}

void GameManager::AddTutorialMonster(int slot, float x) {
    // Makes room for the whole row first; slot must lie from 0 to monshowcount - 1.
    if (m_tmonlist.size() < static_cast<size_t>(monshowcount)) {
        m_tmonlist.resize(monshowcount, nullptr);
    }
    const int kind = WellRandom::Range(kTutorialMonsterKinds);
    TutorialMonster* tmon = MakeTutorialMonster(m_monarray[static_cast<size_t>(kind)], kind);
    // Stored even when null, so the slot keeps no earlier monster; TutorialPuzzleEnd() skips null
    // entries.
    m_tmonlist[static_cast<size_t>(slot)] = tmon;
    if (tmon) {
        tmon->Birth(slot, kind, glm::vec3(x, mon_starty, mon_startz), m_monlife);
    }
}

// Brings in a single monster of kind 0 at x = 0. It is not entered in m_tmonlist here, the list
// TutorialPuzzleEnd() works through.
void GameManager::TutorialGo1() {
    if (TutorialMonster* tmon = MakeTutorialMonster(m_monarray[0], 0)) {
        tmon->BirthCenter(0, glm::vec3(0.0f, mon_starty, mon_startz), m_monlife);
    }
}

// Clears the coins, sets the table up afresh and fills the row of monsters. The old coins must go
// before initCoinTable(), or any tagged coins it lays would be destroyed with them.
void GameManager::TutorialGo2() {
    for (engine::GameObject* obj : engine::SceneManager::Get().FindGameObjectsWithTag("t_coin")) {
        if (DropCoinScript* coin = obj->GetComponent<DropCoinScript>()) {
            // Out of the pool's reach before it goes.
            m_medallist.erase(std::remove(m_medallist.begin(), m_medallist.end(), coin),
                              m_medallist.end());
        }
        engine::Destroy(obj);
    }
    initCoinTable();
    m_tmonlist.assign(monshowcount, nullptr);
    for (int slot = 0; slot < monshowcount; ++slot) {
        AddMonster(slot, mon_startx + mon_gapx * static_cast<float>(slot));
    }
    SetTutorialRailScroll(true);
}

void GameManager::TutorialShotCoin(const glm::vec3& startpos, const glm::vec3& endpos) {
    if (m_shotcoin_cannum < 1) {
        ShowPanel(m_heartempty);
        return;
    }
    // Lowered first, so that the count is the index of the last lit heart: from 3 it becomes 2,
    // and heart 2 goes dark.
    --m_shotcoin_cannum;
    SetActive(m_heartarray[static_cast<size_t>(m_shotcoin_cannum)], false);
    // The method is found by name, so the string must match it. Each shot schedules its own
    // restore, which gives back one heart.
    Invoke("restoreShotCoinTutorial", tutorialshot_waittime);
    m_nUIIndicator |= kUICoin;
    --m_tutorialCoin;
    // Keeps the tutorial from running out of coins: the shot that takes the count from 1 to 0 sets
    // it back to tutorialcoin_start.
    if (m_tutorialCoin <= 0) {
        m_tutorialCoin = tutorialcoin_start;
    }
    // Only x comes from the caller; height and depth are fixed, and normalizing the direction
    // gives each shot the same speed, shotpower.
    const glm::vec3 start(startpos.x, shotstarty, shotstartz);
    const glm::vec3 aim(endpos.x, shotendy, mon_startz);
    const glm::vec3 velocity = shotpower * glm::normalize(aim - start);
    if (ShotObject* shot = GetEmptyShot()) {
        shot->SetShotTutorial(start, velocity);
    }
}

void GameManager::restoreShotCoinTutorial() {
    // The cap holds when several restores arrive, and the loop lights every heart below the count,
    // which changes nothing for those already lit.
    m_shotcoin_cannum = std::min(m_shotcoin_cannum + 1, m_shotcoin_canmax);
    for (int i = 0; i < m_shotcoin_cannum; ++i) {
        SetActive(m_heartarray[static_cast<size_t>(i)], true);
    }
}

// Takes a fallen coin off the field; bScore decides whether it also pays. Objects whose name hash
// differs from entry 0 of m_hashcodelist are left alone, and the list is tested for being empty
// before that entry is read.
void GameManager::FallObjectTutorial(engine::GameObject* obj, bool bScore) {
    // One object can touch two detectors in the same step: only the first counts.
    if (!obj || obj->IsDestroyed() || !obj->ActiveInHierarchy() || m_hashcodelist.empty() ||
        obj->NameHashValue() != m_hashcodelist[0]) {
        return;
    }
    DropCoinScript* coin = obj->GetComponent<DropCoinScript>();
    if (!coin) {
        return;
    }
    if (bScore) {
        PlaySound("fallfront");
        const int value = TutorialCoinValue(*coin, *this);
        m_tutorialCoin += value;
        m_nUIIndicator |= kUICoin | kUIExp;
        if (m_SlotMachine) {
            m_SlotMachine->DoLeverTutorial();
        }
        if (GlobalData* global = GlobalData::Manager) {
            global->bInputDisable = true;
        }
        if (m_eff_coindrop) {
            m_eff_coindrop->CoinDropEffectStart(static_cast<float>(engine::Time::GameTime()), value,
                                                coin->GetTransform().LocalPosition().x, false);
        }
    }
    // The payout above reads the coin's type and position, so the coin is ended and handed back
    // last.
    coin->DropEnd();
    ReturnMedal(coin);
}

// Ends the exercise begun by TutorialGo2(): monsters and rail are stopped first and the scene is
// told last, so it goes on from a field already wound down. The list itself is not cleared here.
void GameManager::TutorialPuzzleEnd() {
    for (TutorialMonster* tmon : m_tmonlist) {
        if (tmon) {
            tmon->TutorialEnd();
        }
    }
    SetTutorialRailScroll(false);
    if (SceneTutorial* scene = SceneTutorial::GetManager()) {
        scene->TutorialGo2End();
    }
}
