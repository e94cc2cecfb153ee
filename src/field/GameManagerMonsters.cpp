// The rail monsters and the boss time.
#include <algorithm>
#include <cstdio>
#include <string>

#include "definitions/GameDefine.h"
#include "definitions/GlobalData.h"
#include "definitions/WellRandom.h"
#include "effects/EffectMoveAutoDelete.h"
#include "effects/SoundManager.h"
#include "field/BossMonster.h"
#include "field/GameManager.h"
#include "field/Monster.h"
#include "platform/anim/Tween.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "profile/UserInfo.h"

using engine::GameObject;

namespace {

constexpr std::string_view kRailPath = "/house/rail";
constexpr float kBannerShownY = 30.0f;
constexpr float kBannerGoneY = 85.0f;
constexpr float kBannerTime = 0.5f;
constexpr float kBossFightDelay = 2.0f;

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
        engine::Tween::MoveTo(banner, {{"y", y}, {"time", kBannerTime}});
    }
}

// TEXTURE SCROLLER: the rail's "uvScroll" animator comes with the small animators; it is
// switched by type name, so the rail simply has nothing to switch until it exists.
void SetRailScroll(bool on) {
    GameObject* rail = engine::SceneManager::Get().ActiveScene().FindByPath(kRailPath, true);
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
        if (copy) {
            engine::Destroy(copy);
        }
        m_monlist[static_cast<size_t>(slot)] = nullptr;
        return;
    }
    m_monlist[static_cast<size_t>(slot)] = mon;
    mon->Birth(slot, kind, glm::vec3(x, mon_starty, mon_startz), m_monlife, m_hitmaterial);
}

void GameManager::RespawnMonster(int slot, float x) {
    if (slot < 0 || slot >= monshowcount) {
        return;
    }
    m_monlist[static_cast<size_t>(slot)] = nullptr;
    AddMonster(slot, x);
}

void GameManager::HitMonster(int monindex, float x, bool bMove, bool bLive) {
    // EFFECTS: the pooled hit (1) or death (0) effect; PopEffect gives none until the pool
    // exists.
    if (EffectMoveAutoDelete* effect = PopEffect(bLive ? 1 : 0)) {
        effect->SetStart(bMove, x);
    }
    PlaySound("hitmon" + std::to_string(monindex));
    pushNormalCoin(x);
}

void GameManager::HitBoss(int monindex, float x, bool bAngry, bool bLive) {
    // EFFECTS: as for a rail monster, but the boss's effect stays where it was hit.
    if (EffectMoveAutoDelete* effect = PopEffect(bLive ? 1 : 0)) {
        effect->SetStart(false, x);
    }
    PlaySound("hitmon" + std::to_string(monindex));
    // A calm boss drops nothing.
    if (bAngry) {
        pushNormalCoin(x);
    }
}

void GameManager::MonsterDie(int monindex) {
    if (monindex <= ToInt(eMonsterIndex::Pig)) {
        m_showercoincount += 1;
    } else {
        m_showercoincount += 1 + engine::Random::Range(0, monindex / 2);
    }
    if (engine::Random::Range(0.0f, 1.0f) < monsterfigurechange) {
        figureDrop(monindex, false);
    }
}

void GameManager::BossTimeStart() {
    // A boss time that cannot start now is dropped, not retried.
    if (m_bBossMode || m_bLevelUpIng || m_bJackPotStart ||
        m_status != eGameManagerStatus::GamePlay) {
        return;
    }
    m_bBossMode = true;
    SetInputDisabled(true);
    if (m_bossmodetext) {
        m_bossmodetext->SetActive(true);
    }
    MoveBanner(m_bossmodetext, kBannerShownY);
    PlaySound("bossmode");
    Invoke("doBossFightStart", kBossFightDelay);
}

void GameManager::doBossFightStart() {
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
        mon->SetEnabled(false);
    }
    boss->AddComponent<BossMonster>()->Birth(kind, glm::vec3(0.0f, mon_starty, mon_startz),
                                             m_monlife);

    MoveBanner(m_bossmodetext, kBannerGoneY);
    SetInputDisabled(false);
    SwitchMusic(*this, "/bossbgm");
}

void GameManager::BossTimeEnd(int monindex) {
    if (!m_bBossMode) {
        return;
    }
    m_bBossMode = false;
    if (monindex >= 0) {
        figureDrop(monindex, true);
        m_showercoincount += GameDefine::bossdiecoin;
    }
    SetRailScroll(true);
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
