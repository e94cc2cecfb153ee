#pragma once
// The jackpot roulette: a wheel of 18 prize slots below its body. A pull draws the slot
// uniformly at random and spins the wheel, on real time, by four whole turns plus 20 degrees a
// slot, so that from the rest set by Init it stops at -20 x slot degrees about its y axis, the
// drawn slot's sector facing the pointer; the body swings 70 degrees about its z axis.
//
// A plain object owned by the game scene controller; the wheel and body are objects of the
// same scene and outlive it. Main thread only; times are real seconds since start-up.
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "definitions/StateEnums.h"

namespace engine {
class GameObject;
}

class JackpotMachine {
public:
    static constexpr int slotitem_max = 18;
    static constexpr float slotrot_unit = 20.0f;
    static constexpr float rotation_x = 1440.0f;
    static constexpr float taketime_x = 10.0f;
    static constexpr float target_z = 70.0f;
    static constexpr float taketime_z = 1.8f;

    // What the jackpot has done since the machine was made, for the state dump. The game
    // scene's jackpot event counts its own steps here too.
    struct Record {
        int events = 0;
        int spins = 0;
        int completed = 0;
        // One per result, in order: what the player got, as measured on the profile and the
        // field.
        struct Prize {
            int slot = 0;
            int coins = 0;   // added to the coin stock at the result
            int item = -1;   // eGameItem owned one more at the result, -1 none
            int shower = 0;  // coins set raining once the curtains reopened
        };
        std::vector<Prize> prizes;
    };

    engine::GameObject* m_rootobject = nullptr;
    engine::GameObject* m_gameobject = nullptr;
    glm::quat m_initRootRot{1.0f, 0.0f, 0.0f, 0.0f};
    eJackpotMachineState m_machinestate = eJackpotMachineState::eJackpotState_none;
    float m_fEndTime = 0.0f;
    bool m_bEnd = false;
    int m_selectslot = 0;
    Record m_record;

    bool bEnd() const { return m_bEnd; }
    int SelectSlot() const { return m_selectslot; }

    void Startup(const std::string& rootname);
    void Init();
    void DoLever(float nowtime);
    void Update(float nowtime);
};
