// The game manager's calls into the scene controller, the sound manager and the one-line
// message, each in one place.
#include "field/GameManager.h"
#include "profile/UserInfo.h"

// MESSAGES: the one-line message "t_msg" is bound and shown once MsgScript is merged.
MsgScript* GameManager::FindMsgScript(engine::GameObject*, std::string_view) {
    return nullptr;
}

void GameManager::MsgChangeStatus() {}

void GameManager::ShowMessage(const std::string&) {}

// SOUND MANAGER: m_soundmanager->PlaySoundObject(name) once the sound manager is merged.
void GameManager::PlaySound(std::string_view) {}

// JACKPOT: the game scene's EventJackPot (the curtain and the roulette) comes with the jackpot.
// Until then a full gauge is emptied and play goes on at once, so the field never stays frozen.
void GameManager::SceneEventJackPot() {
    if (m_spUserInfo) {
        m_spUserInfo->JackPotPoint = 0.0f;
    }
    ChangeStatus(eGameManagerStatus::GamePlay);
    m_nUIIndicator |= kUIJackPot;
}

// The game scene controller refreshes the shop's coin offers once it is merged.
void GameManager::SceneDCTimeUpdate() {}
