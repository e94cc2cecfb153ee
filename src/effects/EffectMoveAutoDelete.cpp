/*
 * Runs one reusable particle effect. SetStart or SetStartBottom places it through begin, which
 * marks it used and stamps the start time; Update then slides it along x while m_bMove is set and,
 * once its particles are gone, marks it free and deactivates it. m_bReuse stays false until that
 * first finish, so only later starts reactivate the object and replay the particles.
 */
#include "effects/EffectMoveAutoDelete.h"

#include <vector>

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(EffectMoveAutoDelete);

void EffectMoveAutoDelete::Fields(engine::FieldVisitor& v) {
    v.Field("ID", ID);
}

void EffectMoveAutoDelete::Awake() {
    m_tm = &GetTransform();
    m_pos = m_tm->LocalPosition();
}

// An effect without a particle system counts as finished, so its next Update deactivates it.
bool EffectMoveAutoDelete::ParticlesAlive() const {
    std::vector<engine::ParticleSystem*> systems;
    GetGameObject()->GetComponentsInChildren(systems, false);
    for (const engine::ParticleSystem* p : systems) {
        if (p->IsAlive(false)) {
            return true;
        }
    }
    return false;
}

void EffectMoveAutoDelete::begin(const glm::vec3& pos) {
    // A start may come before Awake has run, and m_tm is needed below.
    if (!m_tm) {
        Awake();
    }
    m_bUsed = true;
    m_fStartTime = engine::Time::GameTime();
    m_pos = pos;
    m_tm->SetLocalPosition(m_pos);
    if (m_bReuse) {
        GetGameObject()->SetActive(true);
        std::vector<engine::ParticleSystem*> systems;
        GetGameObject()->GetComponentsInChildren(systems, true);
        for (engine::ParticleSystem* s : systems) {
            s->Play(false);
        }
    }
}

void EffectMoveAutoDelete::SetStart(bool bMove, float x) {
    m_bMove = bMove;
    if (!m_tm) {
        Awake();
    }
    const glm::vec3 now = m_tm->LocalPosition();
    // Only x changes: from (2, 3, 4), x = 5 begins at (5, 3, 4).
    begin(glm::vec3(x, now.y, now.z));
}

void EffectMoveAutoDelete::SetStartBottom(const glm::vec3& pos) {
    // Cleared because a reused effect still holds the flag of its last start.
    m_bMove = false;
    begin(glm::vec3(pos.x, 0.0f, pos.z));
}

void EffectMoveAutoDelete::Update() {
    if (!ParticlesAlive()) {
        m_bUsed = false;
        m_bReuse = true;
        GetGameObject()->SetActive(false);
        return;
    }
    if (m_bMove) {
        m_pos.x -= movespeed * engine::Time::DeltaTime();
        m_tm->SetLocalPosition(m_pos);
    }
}
