#pragma once
// The script on a pooled particle effect: it frees its pool place once its particles have died
// out, and can travel along the monster rail with the monster it marks. Game time, so it
// stands still at time scale 0. Main thread only.
#include <glm/vec3.hpp>
#include <string_view>

#include "platform/core/Behaviour.h"

namespace engine {
class Transform;
}

class EffectMoveAutoDelete : public engine::ComponentT<EffectMoveAutoDelete, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "EffectMoveAutoDelete";
    // The monsters' rail speed: a hit mark keeps up with the monster.
    static constexpr float movespeed = 1.9999979f;

    int ID = 0;
    bool m_bUsed = false;
    bool m_bReuse = false;
    bool m_bMove = false;
    engine::Transform* m_tm = nullptr;
    glm::vec3 m_pos{0.0f};
    // Game time of the last start: the pool hands out the oldest one when it is full.
    double m_fStartTime = 0.0;

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    void SetStart(bool bMove, float x);
    void SetStartBottom(const glm::vec3& pos);
    // True while any particle system of the effect (children included) may still show one.
    bool ParticlesAlive() const;

private:
    void begin(const glm::vec3& pos);
};
