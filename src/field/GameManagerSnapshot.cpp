// FIELD SNAPSHOT: writing and rebuilding the field's coins, figures and items under "ct" come
// with the snapshot format. Until then nothing is saved and no snapshot is ever found, so every
// game starts from the initial coin table.
#include "field/GameManager.h"

void GameManager::SaveGame() {}

bool GameManager::loadCoinTable() {
    return false;
}
