/*
 * Squashes the object to zero height on waking, waits in Update for its moment of game time, then
 * leaves the growth to a spring tween and switches itself off.
 */
#include "scenes/TitleMonster.h"

#include "platform/anim/Tween.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(TitleMonster);

void TitleMonster::Fields(engine::FieldVisitor& v) {
    v.Field("DisplayIndex", DisplayIndex);
}

void TitleMonster::Awake() {
    GetGameObject()->GetTransform().SetLocalScale(glm::vec3(1.0f, 0.0f, 1.0f));
    // Waking at game time 10 with DisplayIndex 3 gives 10 + 1.5 + 0.75 = 12.25.
    m_fDisplayTime = static_cast<float>(engine::Time::GameTime()) + kFirstDelay +
                     kStepDelay * static_cast<float>(DisplayIndex);
}

void TitleMonster::Update() {
    if (m_bDisplay || engine::Time::GameTime() <= m_fDisplayTime) {
        return;
    }
    m_bDisplay = true;
    engine::Tween::ScaleTo(
        GetGameObject(), {{"scale", glm::vec3(1.0f)}, {"time", kPopTime}, {"easeType", "spring"}});
    SetEnabled(false);
}
