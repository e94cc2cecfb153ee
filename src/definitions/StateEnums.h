#pragma once
// State enumerations whose transitions belong to one class each. Those that are nested in their
// owner (BossMonster::eBossStatus, JewelUnit::eTweenStatus, SceneGameWithPuzzle::eGameStatus)
// live here at namespace scope so every Part can name them before the owner exists; the owner
// brings the name in with `using eBossStatus = ::eBossStatus;`.
#include <cstdint>

enum class eGameManagerStatus : int32_t {
    GamePlay = 0,
    JackPot = 1,
    GamePlayToJackPot = 2,
    Tutorial = 3,
};

enum class eJackpotMachineState : int32_t {
    eJackpotState_none = 0,
    eJackpotState_ing = 1,
};

enum class eJewelMachineState : int32_t {
    eJewelMachine_none = 0,
    eJewelMachine_puzzling_start = 1,
    eJewelMachine_puzzling = 2,
    eJewelMachine_puzzling_hit = 3,
    eJewelMachine_puzzling_end = 4,
};

// BossMonster::eBossStatus. "Right" is towards negative x.
enum class eBossStatus : int32_t {
    eBossStatus_Idle = 0,
    eBossStatus_MoveRight = 1,
    eBossStatus_MoveLeft = 2,
    eBossStatus_ExitRight = 3,
    eBossStatus_ExitLeft = 4,
    eBossStatus_Die = 5,
    eBossStatus_End = 6,
};

// JewelUnit::eTweenStatus.
enum class eTweenStatus : int32_t {
    none = 0,
    moveto = 1,
    rotatez = 2,
    hitsize = 3,
};

// SceneGameWithPuzzle::eGameStatus.
enum class eGameStatus : int32_t {
    eGameStatus_GamePlay = 0,
    eGameStatus_JackPot = 1,
    eGameStatus_Menu = 2,
    eGameStatus_Shop = 3,
};
