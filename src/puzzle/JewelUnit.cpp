/*
 * Moves one jewel's sprite through its tweens: a slide to a target, a spin that passes into a
 * shrink, and hiding. The calls from outside fill the shared tween fields and enable the
 * component; Update then does the step for the current status and disables the component once the
 * tween is over. All tweens use the same fields, so a new one replaces whatever was running. Each
 * of those calls binds first, because bind records the home place and ends by disabling the
 * component.
 */
#include "puzzle/JewelUnit.h"

#include "definitions/GameDefine.h"
#include "definitions/JewelDefine.h"
#include "field/GameManager.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/time/Time.h"
#include "platform/ui/UISprite.h"

ENGINE_REGISTER_COMPONENT(JewelUnit);

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

}  // namespace

void JewelUnit::Start() {
    bind();
}

void JewelUnit::bind() {
    if (m_bBound) {
        return;
    }
    m_bBound = true;
    m_gameobject = GetGameObject();
    m_tm = &GetTransform();
    m_sprite = m_gameobject->GetComponent<engine::UISprite>();
    // The place the scene gave the unit is its home, so it must be read before a deal moves the
    // transform to a drop place.
    Position = m_tm->LocalPosition();
    if (m_sprite) {
        m_sprite->SetVisible(false);
    }
    if (GameDefine::rtProgramQuality == GameQuality::High && GameManager::Manager) {
        m_effect_hit = GameManager::Manager->CreateEffect(103);
        if (m_effect_hit) {
            m_effect_hit->SetParent(m_gameobject, false);
            m_effect_hit->GetTransform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -0.1f));
            m_effect_hit->GetTransform().SetLocalScale(glm::vec3(1.0f));
        }
    }
    // This would cancel a tween that was already started, so callers bind before they call
    // startMove or enable the unit.
    SetEnabled(false);
}

void JewelUnit::setSize(float size) {
    if (m_sprite) {
        m_sprite->SetSize(size, size);
    }
}

void JewelUnit::startMove(const glm::vec3& target, float now) {
    m_tweenstatus = eTweenStatus::moveto;
    m_tweentimeunit = movestep;
    m_tweenpos_t = target;
    m_tweenendtime = now + JewelDefine::droptime;
    SetEnabled(true);
}

void JewelUnit::Start(const glm::vec3& startpos, int jewelindex) {
    bind();
    if (m_sprite) {
        m_sprite->SetVisible(true);
    }
    m_tm->SetLocalPosition(startpos);
    m_tm->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // A unit that was hit has shrunk to size 0, so each deal restores the full size.
    setSize(jewelsize);
    // JewelIdx starts at -1, so the first deal sets a tile for any kind from 0 up; later deals
    // skip the call when the kind is unchanged.
    if (jewelindex != JewelIdx) {
        JewelIdx = jewelindex;
        if (m_sprite) {
            m_sprite->SetTile(jewelindex, tilesperrow);
        }
    }
    startMove(Position, Now());
}

void JewelUnit::DropStart(const glm::vec3& endpos) {
    bind();
    startMove(endpos, Now());
}

void JewelUnit::Hit() {
    bind();
    if (m_effect_hit) {
        m_effect_hit->SetActive(true);
        if (auto* particles = m_effect_hit->GetComponent<engine::ParticleSystem>()) {
            particles->Play(true);
        }
    }
    m_tweenstatus = eTweenStatus::rotatez;
    m_tweenendtime = Now() + JewelDefine::hittime;
    SetEnabled(true);
}

void JewelUnit::Hide() {
    bind();
    if (m_sprite) {
        m_sprite->SetVisible(false);
    }
    SetEnabled(false);
}

void JewelUnit::Update() {
    const float now = Now();
    switch (m_tweenstatus) {
        case eTweenStatus::moveto:
            if (now < m_tweenendtime) {
                // A frame without game time (time scale 0) is no step of the slide.
                if (engine::Time::DeltaTime() > 0.0f) {
                    // Covers 17% of the remaining way per frame, so after 10 frames about 16% is
                    // left (0.83 to the power 10). The slide never quite arrives by itself; the
                    // branch below puts the unit exactly on the target when the time is up.
                    m_tm->SetLocalPosition(m_tm->LocalPosition() * (1.0f - m_tweentimeunit) +
                                           m_tweenpos_t * m_tweentimeunit);
                }
            } else {
                m_tm->SetLocalPosition(m_tweenpos_t);
                m_tweenstatus = eTweenStatus::none;
                SetEnabled(false);
            }
            break;
        case eTweenStatus::rotatez:
            if (now < m_tweenendtime) {
                m_tm->Rotate(glm::vec3(0.0f, 0.0f, 360.0f * engine::Time::DeltaTime()));
            } else {
                m_tweenstatus = eTweenStatus::hitsize;
                // For the shrink the target vector holds sizes instead of a place: x is the start
                // size, y the end size. With the spin before it, a hit lasts twice hittime.
                m_tweenpos_t = glm::vec3(jewelsize, 0.0f, 0.0f);
                m_tweenstattime = now;
                m_tweentimeunit = 1.0f / JewelDefine::hittime;
                m_tweenendtime = now + JewelDefine::hittime;
            }
            break;
        case eTweenStatus::hitsize:
            if (now < m_tweenendtime) {
                setSize(easeOutQuart(m_tweenpos_t.x, m_tweenpos_t.y,
                                     (now - m_tweenstattime) * m_tweentimeunit));
            } else {
                setSize(m_tweenpos_t.y);
                m_tweenstatus = eTweenStatus::none;
                SetEnabled(false);
            }
            break;
        case eTweenStatus::none:
            SetEnabled(false);
            break;
    }
}

// Fast at first, then slowing: value 0 gives start and value 1 gives end. From 2 to 0 at value
// 0.5, v is -0.5, its fourth power 0.0625, and the result 0.125.
float JewelUnit::easeOutQuart(float start, float end, float value) {
    const float v = value - 1.0f;
    return start - (end - start) * (v * v * v * v - 1.0f);
}
