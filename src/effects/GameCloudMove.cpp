/*
 * Start caches the transform and draws the first speed, so Update relies on it having run.
 */
#include "effects/GameCloudMove.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(GameCloudMove);

void GameCloudMove::Fields(engine::FieldVisitor& v) {
    v.Field("m_speedmin", m_speedmin);
    v.Field("m_speedmax", m_speedmax);
}

void GameCloudMove::Start() {
    m_tm = &GetTransform();
    m_speed = engine::Random::Range(m_speedmin, m_speedmax);
}

void GameCloudMove::Update() {
    glm::vec3 p = m_tm->LocalPosition();
    p.x -= engine::Time::DeltaTime() * m_speed;
    if (p.x < m_guidex2) {
        // Set to the edge itself, dropping the overshoot: a cloud at -15.2 enters at 15, not at
        // 14.8.
        p.x = m_guidex1;
        m_speed = engine::Random::Range(m_speedmin, m_speedmax);
    }
    m_tm->SetLocalPosition(p);
}
