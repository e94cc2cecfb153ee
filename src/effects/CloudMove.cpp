/*
 * Drifts an object along its local x axis at a random speed, starting over at m_guidex1 once it
 * passes m_guidex2.
 */
#include "effects/CloudMove.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(CloudMove);

void CloudMove::Fields(engine::FieldVisitor& v) {
    v.Field("m_speedmin", m_speedmin);
    v.Field("m_speedmax", m_speedmax);
}

void CloudMove::Start() {
    m_speed = engine::Random::Range(m_speedmin, m_speedmax);
}

void CloudMove::Update() {
    engine::Transform& t = GetTransform();
    glm::vec3 p = t.LocalPosition();
    p.x += engine::Time::DeltaTime() * m_speed;
    if (p.x > m_guidex2) {
        // Any overshoot is dropped, and a new speed is drawn so that successive passes differ.
        p.x = m_guidex1;
        m_speed = engine::Random::Range(m_speedmin, m_speedmax);
    }
    t.SetLocalPosition(p);
}
