// The game manager's calls into the scene controller, the sound manager and the one-line
// message, each in one place.
#include <cstdio>

#include "effects/SoundManager.h"
#include "field/GameManager.h"
#include "profile/UserInfo.h"
#include "scenes/SceneGameWithPuzzle.h"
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

// The game scene runs the jackpot event (the curtains and the roulette). With no game scene
// controller (a field on its own) the full gauge is emptied and play goes on at once, so the
// field never stays frozen.
void GameManager::SceneEventJackPot() {
    if (SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance) {
        scene->EventJackPot();
        return;
    }
    if (m_spUserInfo) {
        m_spUserInfo->JackPotPoint = 0.0f;
    }
    ChangeStatus(eGameManagerStatus::GamePlay);
    m_nUIIndicator |= kUIJackPot;
}

// The shop's coin offers follow the end of the double chance.
void GameManager::SceneDCTimeUpdate() {
    if (SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance) {
        scene->DCTimeUpdate();
    }
}
