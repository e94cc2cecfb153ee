// The game manager's calls into the scene controller, the sound manager and the one-line
// message, each in one place.
#include <cstdio>

#include "effects/SoundManager.h"
#include "field/GameManager.h"
#include "profile/UserInfo.h"
#include "ui/MsgScript.h"

MsgScript* GameManager::FindMsgScript(engine::GameObject* root, std::string_view path) {
    engine::GameObject* obj = root ? root->FindChild(path) : nullptr;
    MsgScript* msg = obj ? obj->GetComponent<MsgScript>() : nullptr;
    if (!msg && root) {
        std::fprintf(stderr, "field: %s has no MsgScript at %.*s\n", root->Path().c_str(),
                     static_cast<int>(path.size()), path.data());
    }
    return msg;
}

void GameManager::MsgChangeStatus() {
    if (m_msgobj) {
        m_msgobj->ChangeStatus();
    }
}

void GameManager::ShowMessage(const std::string& text) {
    if (m_msgobj) {
        m_msgobj->SetText(text);
    }
}

// The sound manager lives across scenes and may go first at quit, so it is reached through
// its own Manager, which it clears.
void GameManager::PlaySound(std::string_view name) {
    if (SoundManager* sound = SoundManager::Manager) {
        sound->PlaySoundObject(name);
    }
}

// JACKPOT: the game scene's EventJackPot (the curtain and the roulette) comes with the jackpot.
// Until then a full gauge is emptied and play goes on at once, so the field never stays frozen.
void GameManager::SceneEventJackPot() {
    if (m_spUserInfo) {
        m_spUserInfo->JackPotPoint = 0.0f;
    }
    ChangeStatus(eGameManagerStatus::GamePlay);
    m_nUIIndicator |= kUIJackPot;
}

// GAME SCENE: SceneGameWithPuzzle::ms_pkInstance->DCTimeUpdate() (the shop's coin offers)
// goes here once the game scene controller is merged.
void GameManager::SceneDCTimeUpdate() {}
