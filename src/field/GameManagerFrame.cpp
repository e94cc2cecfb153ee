// The game manager's frame update: the puzzle step, the coin queues, the jackpot hand-over,
// coin regeneration, the shower, the pending on-screen refreshes and the double chance.
#include <string>

#include "definitions/PlayStats.h"
#include "definitions/WellRandom.h"
#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "profile/ProfileKeys.h"
#include "profile/UserInfo.h"
#include "puzzle/JewelMachine.h"
#include "ui/MyItemListScript.h"

void GameManager::Update() {
    const float now = static_cast<float>(engine::Time::GameTime());
    // Comes before the switch so that saving also goes on in the two jackpot statuses, which
    // return at once.
    if (m_status != eGameManagerStatus::Tutorial) {
        autoSaveStep();
    }
    switch (m_status) {
        // Queues, regeneration, shower and double chance stand still here with their counts kept.
        // Game time may pass their deadlines meanwhile, but each next deadline is set from the
        // current time, so play resumes with one step and not a burst.
        case eGameManagerStatus::JackPot:
        case eGameManagerStatus::GamePlayToJackPot:
            return;
        case eGameManagerStatus::Tutorial:
            updateTutorial(now);
            return;
        case eGameManagerStatus::GamePlay:
            updateGamePlay(now);
            return;
    }
}

void GameManager::updateGamePlay(float now) {
    if (m_SlotMachine) {
        m_SlotMachine->Update(now);
    }
    // Normal coins fall at most once per 0.2 seconds, while the special queue below gives up one
    // entry every frame.
    if (now > m_fNextCheckDropCoinTime && !normalQueueEmpty()) {
        m_fNextCheckDropCoinTime = now + showerupdatetime;
        dropNormalCoin();
    }
    if (!specialQueueEmpty()) {
        dropSpecialCoin();
    }
    // A jackpot request stays pending through the boss time. The flag is cleared before the call,
    // so a request raised inside it would not be lost.
    if (!m_bBossMode && m_bJackPotStart) {
        m_bJackPotStart = false;
        evtJackPot();
    }
    // A regeneration tick always raises kUICoinTime, so its frame refreshes the panel and skips
    // the shower.
    if (now > m_fNextGiveCoinUpdateTime) {
        updateRegeneration(now);
        refreshUI();
    } else if (m_nUIIndicator == 0) {
        // A frame with UI work drops no shower coin, so the two never land together.
        showerStep(now);
    } else {
        refreshUI();
    }
    updateDoubleChance(now);
}

// Has no interval between normal coins, and leaves out regeneration, the jackpot hand-over and the
// double chance.
void GameManager::updateTutorial(float now) {
    if (m_SlotMachine) {
        m_SlotMachine->Update(now);
    }
    if (!normalQueueEmpty()) {
        dropNormalCoin();
    }
    if (!specialQueueEmpty()) {
        dropSpecialCoin();
    }
    if (m_nUIIndicator != 0) {
        // The tutorial shows its own coin count; the other refreshes have nothing to show.
        if (m_nUIIndicator & kUICoin) {
            SetLabel(m_uiUserCoin, std::to_string(m_tutorialCoin));
            ShowPanel(m_uiUserCoinAni);
        }
        // Clears the bits that were not shown as well; one left standing would hold back the
        // shower in every later frame.
        m_nUIIndicator = 0;
    } else {
        showerStep(now);
    }
}

// One tick per second. With a charge time of 30 the count runs 30, 29 and so on to 0, and the coin
// comes on the tick after 0. A full round is therefore 31 ticks, which is why the statistics get
// the charge time plus one.
void GameManager::updateRegeneration(float now) {
    --m_nGiveCoinTimeCount;
    // Counted from now and not from the old deadline, so a long frame costs one tick and is not
    // caught up.
    m_fNextGiveCoinUpdateTime = now + 1.0f;
    if (m_nGiveCoinTimeCount < 0) {
        m_nGiveCoinTimeCount = m_userCoinChargeTimeSec;
        if (m_spUserInfo) {
            m_spUserInfo->CoinNum = ProfileKeys::AddClamped(m_spUserInfo->CoinNum, 1, INT32_MIN,
                                                            ProfileKeys::kMaxCurrency);
        }
        m_nUIIndicator |= kUICoin;
        PlaySound("refillcoin");
        PlayStats::Get().Refill(m_userCoinChargeTimeSec + 1);
    }
    m_nUIIndicator |= kUICoinTime;
}

// Gives the player a whole countdown again. The label is written directly, so it is right at once
// without waiting for a refresh in Update.
void GameManager::restartCoinCountdown(float now) {
    m_nGiveCoinTimeCount = m_userCoinChargeTimeSec;
    m_fNextGiveCoinUpdateTime = now + 1.0f;
    PlayStats::Get().CountdownRestart();
    SetLabel(m_uiCoinTime, std::to_string(m_nGiveCoinTimeCount));
}

void GameManager::showerStep(float now) {
    if (m_showercoincount <= 0 || now <= m_fShowerUpdateTime) {
        return;
    }
    // Counted down before the drop, so the shower comes to its end even when no coin can be had.
    --m_showercoincount;
    m_fShowerUpdateTime = now + showerupdatetime;
    const float x = WellRandom::Range(-showercoin_x, showercoin_x);
    const float z = WellRandom::Range(0.0f, showercoin_z);
    dropCoin(glm::vec3(x, showercoin_y, z), eCoinType::eCoinType_def);
}

void GameManager::refreshUI() {
    // The bits are copied and cleared first, so one raised during the refresh is kept for the next
    // frame. They are cleared without a profile too, or the shower would never get its turn.
    const unsigned bits = m_nUIIndicator;
    m_nUIIndicator = 0;
    if (!m_spUserInfo) {
        return;
    }
    if (bits & kUICoinTime) {
        SetLabel(m_uiCoinTime, std::to_string(m_nGiveCoinTimeCount));
    }
    if (bits & kUICoin) {
        SetLabel(m_uiUserCoin, std::to_string(m_spUserInfo->CoinNum));
        ShowPanel(m_uiUserCoinAni);
    }
    if (bits & kUIJackPot) {
        SetBar(m_uiJackPotBar, m_spUserInfo->JackPotPoint);
    }
    if (bits & kUIExp) {
        SetBar(m_uiLevelExp, m_spUserInfo->Experience);
    }
    if ((bits & kUIItemList) && m_myitemlistscript) {
        m_myitemlistscript->ReFresh();
    }
    if (bits & kUICash) {
        SetLabel(m_uiUserCash, std::to_string(m_spUserInfo->Cash));
        ShowPanel(m_uiUserCashAni);
    }
}

// Zero is shown for a full second before the end: a count of 3 shows 2, 1, 0 and ends on the
// fourth tick.
void GameManager::updateDoubleChance(float now) {
    if (!m_bDoubleChance || now <= m_fDoubleChanceTime) {
        return;
    }
    --m_nDoubleChanceCount;
    m_fDoubleChanceTime = now + 1.0f;
    if (m_nDoubleChanceCount < 0) {
        // The flag here, the profile's flag and the stored entry change together, before the scene
        // is told.
        m_bDoubleChance = false;
        if (DcEventObject) {
            DcEventObject->SetActive(false);
        }
        if (m_spUserInfo) {
            m_spUserInfo->bTimeDC = false;
        }
        engine::PrefStore::Get().SetString("dc", "");
        SceneDCTimeUpdate();
    } else {
        SetLabel(dcevttext, std::to_string(m_nDoubleChanceCount));
    }
}
