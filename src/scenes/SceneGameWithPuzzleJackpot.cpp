// JACKPOT EVENT: the banner, the curtains, the roulette view and the coin shower come with the
// jackpot roulette. Until then the event is a stand-in: EventJackPot empties the gauge and
// hands the field straight back to play, so a full gauge never leaves the field frozen waiting
// for a roulette that does not exist yet. The other steps are empty and nothing calls them.
#include "field/GameManager.h"
#include "profile/UserInfo.h"
#include "scenes/SceneGameWithPuzzle.h"

void SceneGameWithPuzzle::EventJackPot() {
    if (UserInfo::Manager) {
        UserInfo::Manager->JackPotPoint = 0.0f;
    }
    if (GameManager* field = GameManager::Manager) {
        field->ChangeStatus(eGameManagerStatus::GamePlay);
        field->SetUIIndicator(GameManager::kUIJackPot);
    }
}

void SceneGameWithPuzzle::ChangeGamePlayMode() {}

void SceneGameWithPuzzle::ChangeJackpotMode() {}

void SceneGameWithPuzzle::update_JackPot() {}

void SceneGameWithPuzzle::cbEvtJackPotScaleEnd() {}

void SceneGameWithPuzzle::cbEvtJackPotCurtainEnd() {}

void SceneGameWithPuzzle::postJackPotEnd() {}
