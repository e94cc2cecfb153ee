#pragma once
// A monster walking the rail at the back of the cabinet. GameManager::AddMonster makes it from a
// monster template (child "body" with a renderer and a trigger, children "crown" and "hat",
// clips "idle", "hit" and "die") and calls Birth; shots call OnHit. It walks towards negative x
// and wraps by mon_lastposx; a dead one walks on out of sight until it wraps, then asks the game
// manager to refill its slot and destroys itself.
//
// Main thread only. The life bar is a copy of the "/monlife" template parented to the monster,
// so it goes with it.
#include <glm/glm.hpp>
#include <memory>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class Material;
}

class Monster : public engine::ComponentT<Monster, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Monster";
    // Below this x a monster has walked off the rail and comes back mon_lastposx further on.
    static constexpr float wrapx = -8.0f;
    // A hidden monster waits this high above the rail.
    static constexpr float hiddeny = 100.0f;
    // Seconds the body shows the hit material.
    static constexpr float hitflashtime = 0.1f;

    int m_slot = 0;
    int m_index = 0;
    float m_maxlife = 0.0f;
    float m_nowlife = 0.0f;
    bool m_bLive = true;
    bool m_bInitCollision = true;
    engine::Handle<engine::GameObject> m_hpbar;
    glm::vec3 m_pos{0.0f};
    bool m_bHit = false;
    float m_fHitEndTime = 0.0f;
    engine::Handle<engine::GameObject> m_hitObject;
    std::shared_ptr<engine::Material> m_srcmaterial;
    std::shared_ptr<engine::Material> m_hitmaterial;

    Monster();

    // pos is the local position on the rail; hpbar the life-bar template.
    void Birth(int slot, int index, const glm::vec3& pos, engine::GameObject* hpbar,
               std::shared_ptr<engine::Material> hitmaterial);
    void OnHit();
    void SetRailOff();
    void SetRailOn(float x);
    // End of "hit" or "die".
    void CallbackAniEnd(int);
    void Update() override;

private:
    void ApplyPosition();
    void EndHitFlash();
};
