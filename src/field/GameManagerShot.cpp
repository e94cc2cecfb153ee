// Shooting: spending a coin and a heart, launching the shot and its companions, the shot pool
// and the hearts' return.
#include <glm/geometric.hpp>

#include "definitions/GlobalData.h"
#include "effects/EffectMonsterHitText.h"
#include "field/GameManager.h"
#include "field/ShotObject.h"
#include "profile/UserInfo.h"

// Fires a shot for one coin and, unless m_bUnlimited is set, one heart; both are checked before
// either is spent. The shot and its companions come from GetEmptyShot, which reuses idle entries
// of m_shotlist or adds to it. Each spent heart schedules its own restoreShotCoin, which gives one
// back after m_userShotCoinWaitTime.
void GameManager::ShotCoin(const glm::vec3& startpos, const glm::vec3& endpos) {
    if (!m_spUserInfo) {
        return;
    }
    if (m_spUserInfo->CoinNum <= 0) {
        m_nUIIndicator |= kUICoin;
        PlaySound("nocoin");
        return;
    }
    if (!m_bUnlimited) {
        if (m_shotcoin_cannum < 1) {
            ShowPanel(m_heartempty);
            // The message and sound come once and then wait for the flag to be set again, while
            // the panel is shown on every attempt.
            if (m_bInitHeartReload) {
                m_bInitHeartReload = false;
                if (GlobalData::Manager) {
                    ShowMessage(GlobalData::Manager->GetString(eStrIndex::MsgWaitHeartReload));
                }
                PlaySound("nocoin");
            }
            return;
        }
        // The reduced count is also the index of the heart to hide: with 3 left it becomes 2,
        // which is the third heart.
        --m_shotcoin_cannum;
        if (engine::GameObject* heart = m_heartarray[static_cast<size_t>(m_shotcoin_cannum)]) {
            heart->SetActive(false);
        }
        Invoke("restoreShotCoin", m_userShotCoinWaitTime);
    }
    --m_spUserInfo->CoinNum;
    m_nUIIndicator |= kUICoin;

    // Only x is taken from the arguments. Height and depth are fixed, and normalizing the
    // direction gives every shot the same speed, however far the aim.
    const glm::vec3 start(startpos.x, shotstarty, shotstartz);
    const glm::vec3 aim(endpos.x, shotendy, mon_startz);
    const glm::vec3 dir = glm::normalize(aim - start);
    const glm::vec3 velocity = shotpower * dir;
    auto launch = [&](const glm::vec3& pos) {
        if (ShotObject* shot = GetEmptyShot()) {
            shot->SetShot(m_bBossMode, pos, velocity);
        }
    };
    launch(start);
    if (m_bDoubleShot) {
        launch(start + 2.0f * dir);
    }
    if (m_bMultiShot) {
        // Companions start 2 and 4 units to each side and fly parallel to the main shot. Those
        // that would start on or beyond shotguidex are left out.
        for (int k = 1; k <= 2; ++k) {
            const float dx = 2.0f * static_cast<float>(k);
            if (start.x + dx < shotguidex) {
                launch(start + glm::vec3(dx, 0.0f, 0.0f));
            }
            if (start.x - dx > -shotguidex) {
                launch(start - glm::vec3(dx, 0.0f, 0.0f));
            }
        }
    }
    PlaySound(m_bMultiShot ? "multishot" : m_bDoubleShot ? "doubleshot" : "shot");
}

// The pool grows when every shot is in use and does not shrink here. Without a template the result
// is null, which the caller must check.
ShotObject* GameManager::GetEmptyShot() {
    for (ShotObject* shot : m_shotlist) {
        if (!shot->bUsed) {
            return shot;
        }
    }
    if (!m_src_shot) {
        return nullptr;
    }
    engine::GameObject* obj = engine::Instantiate(m_src_shot, m_src_shot->Parent());
    ShotObject* shot = obj->GetComponent<ShotObject>();
    if (!shot) {
        std::fprintf(stderr, "field: the shot template %s has no ShotObject\n",
                     m_src_shot->Path().c_str());
        shot = obj->AddComponent<ShotObject>();
    }
    m_shotlist.push_back(shot);
    return shot;
}

void GameManager::ShotEnd(bool bMonsterHit) {
    if (m_eff_monhittext) {
        m_eff_monhittext->HitMonster(bMonsterHit);
    }
}

void GameManager::restoreShotCoin() {
    // The count rises in every state, but the icons change only during normal play. They are
    // redrawn from the first, so hearts regained in the meantime appear with the next return.
    ++m_shotcoin_cannum;
    if (m_status == eGameManagerStatus::GamePlay && !m_bUnlimited) {
        for (int i = 0; i < m_shotcoin_cannum && i < shotcoin_max; ++i) {
            if (engine::GameObject* heart = m_heartarray[static_cast<size_t>(i)]) {
                heart->SetActive(true);
            }
        }
    }
}
