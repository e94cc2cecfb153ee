/*
 * Moves one sprite from a start point to its home place in a straight line. StartFly sets the
 * start and the times, and Update then steps m_frameindex from 0, waiting, to 1, flying, and
 * clears bUsed at the end.
 */
#include "field/PayFlier.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"

ENGINE_REGISTER_COMPONENT(PayFlier);

void PayFlier::Awake() {
    remember();
    // If activation in StartFly is what triggers Awake, bUsed is already true and the sprite must
    // stay on.
    if (!bUsed) {
        GetGameObject()->SetActive(false);
    }
}

// The home place is read once, before the first flight moves the sprite.
void PayFlier::remember() {
    if (m_bRemembered) {
        return;
    }
    m_bRemembered = true;
    m_tm = &GetTransform();
    m_initPos = m_tm->LocalPosition();
}

void PayFlier::StartFly(float nowtime, float x, float delaytime) {
    remember();
    bUsed = true;
    m_tweenpos_s = glm::vec3(x * -screenratio_x, starty, -0.3f);
    m_tm->SetLocalPosition(m_tweenpos_s);
    if (delaytime > 0.0f) {
        m_frameindex = 0;
        m_fNextTime = nowtime + delaytime;
    } else {
        m_tweenstattime = nowtime;
        m_frameindex = 1;
        m_fNextTime = nowtime + taketime;
    }
    GetGameObject()->SetActive(true);
}

void PayFlier::Update() {
    if (!bUsed) {
        return;
    }
    const float now = static_cast<float>(engine::Time::GameTime());
    if (m_frameindex == 0) {
        if (now >= m_fNextTime) {
            m_frameindex = 1;
            // The flight is timed from this frame, so a late frame does not shorten it.
            m_fNextTime = now + taketime;
            m_tweenstattime = now;
        }
        return;
    }
    if (now >= m_fNextTime) {
        bUsed = false;
        GetGameObject()->SetActive(false);
        return;
    }
    // The factor is 1 / taketime: 0.35 s into the flight t is 0.5, halfway home. The check above
    // keeps t below about 1.
    const float t = (now - m_tweenstattime) * tweentimeunit;
    m_tm->SetLocalPosition(m_tweenpos_s * (1.0f - t) + m_initPos * t);
}
