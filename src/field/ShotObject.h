#pragma once
// A heart in flight. Shots are pooled by the game manager and end at their first trigger
// contact: a monster's "body" is a hit, anything else a miss. The boss flag is fixed at launch,
// so a shot fired before a boss time still hits through the rail monster. A shot knocked off
// its way (by a coin falling through its path) that flies off the field without meeting a
// trigger ends there as a miss, so the pool gets it back.
// Main thread only.
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"

class ShotObject : public engine::ComponentT<ShotObject, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "ShotObject";

    bool bUsed = false;
    bool m_bBossMode = false;
    bool m_bTutorial = false;

    void SetShot(bool bBossMode, const glm::vec3& pos, const glm::vec3& force);
    void SetShotTutorial(const glm::vec3& pos, const glm::vec3& force);

    void OnTriggerEnter(engine::Collider& other) override;
    void Update() override;

    // Distance from the cabinet beyond which a shot has left the field for good.
    static constexpr float straydistance = 60.0f;

private:
    void launch(const glm::vec3& pos, const glm::vec3& force);
};
