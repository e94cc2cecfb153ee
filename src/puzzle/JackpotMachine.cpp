/*
 * Plays one roulette pull from lever to result. Startup finds the wheel and its parent body and
 * remembers the body's rest rotation; DoLever fixes the result and starts the movements, and
 * Update only waits for the end time before raising m_bEnd. The result never depends on where the
 * wheel is seen to stop. After a finished pull Init has to run before the next one, since DoLever
 * refuses while m_bEnd is set.
 */
#include "puzzle/JackpotMachine.h"

#include <cstdio>

#include "definitions/WellRandom.h"
#include "effects/SoundManager.h"
#include "platform/anim/Tween.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

// Missing objects cost only the movement: DoLever still draws a slot and Update still ends the
// pull.
void JackpotMachine::Startup(const std::string& rootname) {
    m_gameobject = engine::SceneManager::Get().Find(rootname);
    m_rootobject = m_gameobject ? m_gameobject->Parent() : nullptr;
    if (!m_gameobject || !m_rootobject) {
        std::fprintf(stderr, "jackpot: no roulette wheel with a body at %s; nothing spins\n",
                     rootname.c_str());
    }
    if (m_rootobject) {
        m_initRootRot = m_rootobject->GetTransform().LocalRotation();
    }
    m_machinestate = eJackpotMachineState::eJackpotState_none;
    m_bEnd = false;
}

void JackpotMachine::Init() {
    m_machinestate = eJackpotMachineState::eJackpotState_none;
    m_bEnd = false;
    // A spin left running would carry on from the reset pose.
    if (m_gameobject) {
        engine::Tween::Stop(m_gameobject);
        // The turns in DoLever are relative, so without this reset the next wheel would start from
        // the last stop and show the wrong sector.
        m_gameobject->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (m_rootobject) {
        engine::Tween::Stop(m_rootobject);
        m_rootobject->GetTransform().SetLocalRotation(m_initRootRot);
    }
}

void JackpotMachine::DoLever(float nowtime) {
    if (m_bEnd || m_machinestate != eJackpotMachineState::eJackpotState_none) {
        return;
    }
    m_machinestate = eJackpotMachineState::eJackpotState_ing;
    m_selectslot = WellRandom::Range(slotitem_max);
    // One second longer than the wheel turns, so the end comes about 11 s after the pull.
    m_fEndTime = nowtime + taketime_x + 1.0f;
    ++m_record.spins;
    if (m_gameobject) {
        // Slot 5 gives -(5 * 20 + 1440) = -1540 degrees, which looks like -100 after the four
        // whole turns.
        const float turn = -(static_cast<float>(m_selectslot) * slotrot_unit + rotation_x);
        engine::Tween::RotateBy(m_gameobject, {{"y", turn},
                                               {"time", taketime_x},
                                               {"easeType", "easeOutBack"},
                                               {"ignoretimescale", true}});
    }
    if (m_rootobject) {
        engine::Tween::RotateBy(m_rootobject, {{"z", target_z},
                                               {"time", taketime_z},
                                               {"easeType", "easeInQuad"},
                                               {"ignoretimescale", true}});
    }
    if (SoundManager* sound = SoundManager::Manager) {
        sound->PlaySoundObject("rouletterot");
    }
}

void JackpotMachine::Update(float nowtime) {
    if (m_machinestate == eJackpotMachineState::eJackpotState_ing && m_fEndTime < nowtime) {
        // Stays set until Init or Startup clears it, which keeps the lever blocked although the
        // state is back to none.
        m_bEnd = true;
        m_machinestate = eJackpotMachineState::eJackpotState_none;
    }
}
