// The rail monsters and the boss time.
#include <algorithm>
#include <cstdio>
#include <string>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "definitions/PlayStats.h"
#include "definitions/WellRandom.h"
#include "effects/EffectMoveAutoDelete.h"
#include "effects/SoundManager.h"
#include "effects/uvScroll.h"
#include "field/BossMonster.h"
#include "field/GameManager.h"
#include "field/Monster.h"
#include "platform/anim/Tween.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "profile/UserInfo.h"

using engine::GameObject;

namespace {

// Fills the rail with random monsters, answers their hits and deaths, and runs the boss time that
// takes the rail over. BossTimeStart raises m_bBossMode, locks input and slides the banner in;
// doBossFightStart then takes the monsters off the rail and creates the boss, and BossTimeEnd
// brings the rail and its music back. m_monlist ties the steps together: it holds one monster per
// slot, and null marks a slot to be filled. m_bBossMode stays set from the first step to the last,
// which keeps out a level-up or a second boss time.
constexpr float kBannerStartY = -20.0f;
constexpr float kBannerShownY = 30.0f;
// Past the top of the panel (96) with the banner's whole height.
constexpr float kBannerGoneY = 120.0f;
constexpr float kBannerTime = 0.5f;
// Longer than kBannerTime, so the banner rests in view for about 1.5 seconds before the fight
// begins.
constexpr float kBossFightDelay = 2.0f;

// A count of kinds, not an index. It is at least 1 even without a profile or with CanMonsterLevel
// at 0, so the random draws have a kind to pick, and it is capped at eMonsterIndex::Max.
int UnlockedKinds(const UserInfo* user) {
    return user ? std::max(1, std::min(user->CanMonsterLevel, ToInt(eMonsterIndex::Max))) : 1;
}

void SetInputDisabled(bool disabled) {
    if (GlobalData* g = GlobalData::Manager) {
        g->bInputDisable = disabled;
    }
}

void MoveBanner(GameObject* banner, float y) {
    if (banner) {
        // The banner's y is on the play panel, not in the world.
        engine::Tween::MoveTo(banner, {{"y", y}, {"time", kBannerTime}, {"islocal", true}});
    }
}

// The rail's texture scroller stands still while the boss holds the rail.
void SetRailScroll(bool on) {
    uvScroll::SetRailScroll(on);
}

void SwitchMusic(const GameManager& gm, std::string_view path) {
    if (SoundManager* sound = gm.m_soundmanager ? gm.m_soundmanager : SoundManager::Manager) {
        sound->StopBgm();
        sound->PlayBgm(path);
    }
}

}  // namespace

void GameManager::AddMonster(int slot, float x) {
    if (slot < 0 || slot >= monshowcount) {
        return;
    }
    if (m_status == eGameManagerStatus::Tutorial) {
        AddTutorialMonster(slot, x);
        return;
    }
    const int kind = engine::Random::Range(0, UnlockedKinds(m_spUserInfo));
    GameObject* copy = engine::Instantiate(m_monarray[static_cast<size_t>(kind)]);
    Monster* mon = copy ? copy->GetComponent<Monster>() : nullptr;
    if (!mon) {
        std::fprintf(stderr, "GameManager: monster template %d has no Monster; slot %d empty\n",
                     kind, slot);
        // The useless copy is destroyed so it does not stay in the scene. The null slot is skipped
        // when the boss arrives and gets a new try in BossTimeEnd.
        if (copy) {
            engine::Destroy(copy);
        }
        m_monlist[static_cast<size_t>(slot)] = nullptr;
        return;
    }
    m_monlist[static_cast<size_t>(slot)] = mon;
    mon->Birth(slot, kind, glm::vec3(x, mon_starty, mon_startz), m_monlife, m_hitmaterial);
}

// The slot is emptied first, so the old pointer is already gone while AddMonster creates the
// successor. The old monster itself is not destroyed here.
void GameManager::RespawnMonster(int slot, float x) {
    if (slot < 0 || slot >= monshowcount) {
        return;
    }
    m_monlist[static_cast<size_t>(slot)] = nullptr;
    AddMonster(slot, x);
}

// A missing mark only costs the visual: the hit is still counted and its coin queued, whether or
// not the monster lives on. The sound name is built from the index, so index 3 plays "hitmon3".
void GameManager::HitMonster(int monindex, float x, bool bMove, bool bLive) {
    // The pooled hit (1) or death (0) mark travels with the monster.
    if (EffectMoveAutoDelete* effect = PopEffect(bLive ? 1 : 0)) {
        effect->SetStart(bMove, x);
    }
    PlaySound("hitmon" + std::to_string(monindex));
    PlayStats::Get().Hit(false);
    pushNormalCoin(x);
}

void GameManager::HitBoss(int monindex, float x, bool bAngry, bool bLive) {
    // As for a rail monster, but the boss's mark stays where it was hit.
    if (EffectMoveAutoDelete* effect = PopEffect(bLive ? 1 : 0)) {
        effect->SetStart(false, x);
    }
    PlaySound("hitmon" + std::to_string(monindex));
    PlayStats::Get().Hit(true);
    // A calm boss drops nothing.
    if (bAngry) {
        pushNormalCoin(x);
    }
}

// Kinds up to Pig add exactly one shower coin. Later kinds add a random extra whose range grows
// with the index: index 6 adds 1 plus a draw from Range(0, 3).
void GameManager::MonsterDie(int monindex) {
    if (monindex <= ToInt(eMonsterIndex::Pig)) {
        m_showercoincount += 1;
    } else {
        m_showercoincount += 1 + engine::Random::Range(0, monindex / 2);
    }
    // Drawn once and kept, so the statistics and the actual figure drop agree.
    const bool dropped = engine::Random::Range(0.0f, 1.0f) < monsterfigurechange;
    PlayStats::Get().MonsterDie(monindex, dropped);
    if (dropped) {
        figureDrop(monindex, false);
    }
}

void GameManager::BossTimeStart() {
    // A boss time that cannot start now is dropped, not retried.
    if (m_bBossMode || m_bLevelUpIng || m_bJackPotStart ||
        m_status != eGameManagerStatus::GamePlay) {
        return;
    }
    // Set now, although the boss comes only after kBossFightDelay, so that LevelUp already refuses
    // during the wait.
    m_bBossMode = true;
    SetInputDisabled(true);
    if (m_bossmodetext) {
        // Each boss time slides the banner in from the same place.
        glm::vec3 p = m_bossmodetext->GetTransform().LocalPosition();
        p.y = kBannerStartY;
        m_bossmodetext->GetTransform().SetLocalPosition(p);
        m_bossmodetext->SetActive(true);
    }
    MoveBanner(m_bossmodetext, kBannerShownY);
    PlaySound("bossmode");
    Invoke("doBossFightStart", kBossFightDelay);
}

void GameManager::doBossFightStart() {
    // The monsters leave the rail but stay in m_monlist, because BossTimeEnd puts the same ones
    // back.
    for (Monster* mon : m_monlist) {
        if (mon) {
            mon->SetRailOff();
        }
    }
    SetRailScroll(false);

    const int kind = WellRandom::Range(UnlockedKinds(m_spUserInfo));
    GameObject* boss = engine::Instantiate(m_monarray[static_cast<size_t>(kind)]);
    if (!boss) {
        // Without a boss nothing would ever end the boss time.
        std::fprintf(stderr, "GameManager: no monster template %d for the boss\n", kind);
        SetInputDisabled(false);
        BossTimeEnd(-1);
        return;
    }
    boss->SetName("boss");
    if (Monster* mon = boss->GetComponent<Monster>()) {
        // The boss is a copy of an ordinary rail monster template. Its Monster script is switched
        // off so that BossMonster alone drives the copy.
        mon->SetEnabled(false);
    }
    boss->AddComponent<BossMonster>()->Birth(kind, glm::vec3(0.0f, mon_starty, mon_startz),
                                             m_monlife);
    PlayStats::Get().BossMet(m_spUserInfo ? m_spUserInfo->m_level : 0, kind);

    MoveBanner(m_bossmodetext, kBannerGoneY);
    SetInputDisabled(false);
    SwitchMusic(*this, "/bossbgm");
}

// An index of 0 or more means the boss was beaten and pays a figure and bonus coins; a negative
// one, such as the -1 from doBossFightStart, only restores the field. The guard on m_bBossMode
// makes a second call do nothing, so the reward is not paid twice.
void GameManager::BossTimeEnd(int monindex) {
    if (!m_bBossMode) {
        return;
    }
    m_bBossMode = false;
    PlayStats::Get().BossEnd(0, monindex >= 0);
    if (monindex >= 0) {
        figureDrop(monindex, true);
        m_showercoincount += GameDefine::bossdiecoin;
    }
    SetRailScroll(true);
    // Each slot has a fixed place, so slot 2 is at mon_startx + 2 * mon_gapx. Monsters that were
    // sent off return to theirs, and empty slots get a new monster.
    for (int slot = 0; slot < monshowcount; ++slot) {
        if (Monster* mon = m_monlist[static_cast<size_t>(slot)]) {
            mon->SetRailOn(mon_startx + mon_gapx * static_cast<float>(slot));
        } else {
            AddMonster(slot, mon_startx + mon_gapx * static_cast<float>(slot));
        }
    }
    if (m_bossmodetext) {
        m_bossmodetext->SetActive(false);
    }
    SwitchMusic(*this, "/bgm");
}
