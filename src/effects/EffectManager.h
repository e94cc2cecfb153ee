#pragma once
// Stand-in until the effect pool is built: the game manager's pointer to it stays null, so no
// effect is created and callers get none. Only the calls the field makes are declared.
#include "platform/core/GameObject.h"

class EffectMoveAutoDelete;

class EffectManager {
public:
    engine::GameObject* CreateEffect(int /*id*/) { return nullptr; }
    EffectMoveAutoDelete* PopEffect(int /*id*/) { return nullptr; }
};
