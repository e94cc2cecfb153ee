/*
 * Runs a tutorial monster from birth to removal. Update walks it along the rail and wraps it
 * round, OnHit counts damage and picks the clip, and CallbackAniEnd decides what follows when that
 * clip ends. A walking monster that dies is hidden first and replaced only at its next wrap, while
 * the centre one is destroyed at once and ends the first exercise.
 */
#include "scenes/TutorialMonster.h"

#include "field/GameManager.h"
#include "field/LifeBar.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentFactory.h"
#include "platform/time/Time.h"
#include "scenes/SceneTutorial.h"

ENGINE_REGISTER_COMPONENT(TutorialMonster);

using engine::Animation;
using engine::GameObject;

namespace {

void PlayClip(GameObject* obj, std::string_view clip) {
    if (Animation* anim = obj->GetComponent<Animation>()) {
        anim->Play(clip);
    }
}

}  // namespace

TutorialMonster::TutorialMonster() {
    bindMethods();
}

// Copying binds the callback name again for the new object, so the end events set in Birth can
// find it.
TutorialMonster::TutorialMonster(const TutorialMonster& other) : ComponentT(other) {
    bindMethods();
}

void TutorialMonster::bindMethods() {
    BindMethod("CallbackAniEnd", &TutorialMonster::CallbackAniEnd);
}

void TutorialMonster::Birth(int slot, int index, const glm::vec3& pos, GameObject* hpbar) {
    GameObject* self = GetGameObject();
    self->SetActive(true);
    m_tm = self;
    m_slot = slot;
    m_index = index;
    m_pos = pos;
    ApplyPosition();
    m_hpbar = LifeBar::Make(hpbar, self);
    m_nowlife = 0.0f;
    // The fraction keeps whole hits from landing exactly on the limit: kind 0 has 1.99, which one
    // hit leaves standing and the second passes; kind 1 has 2.99.
    m_maxlife = static_cast<float>(index) + 1.99f;
    m_bLive = true;
    m_bInitCollision = true;
    if (Animation* anim = self->GetComponent<Animation>()) {
        anim->SetEndEvent("hit", "CallbackAniEnd", 0);
        anim->SetEndEvent("die", "CallbackAniEnd", 1);
    }
    if (GameObject* crown = self->FindChild("crown")) {
        crown->SetActive(false);
    }
    PlayClip(self, "idle");
}

void TutorialMonster::BirthCenter(int index, const glm::vec3& pos, GameObject* hpbar) {
    Birth(0, index, pos, hpbar);
    m_bCenter = true;
    // Must follow Birth, which has just set the walking monster's limit.
    m_maxlife = centerlife;
}

void TutorialMonster::Update() {
    if (m_bCenter) {
        return;
    }
    m_pos.x -= engine::Time::DeltaTime() * movespeed;
    if (m_pos.x <= wrapx) {
        // Adding the rail length instead of assigning a position keeps the overshoot, so the
        // spacing between monsters holds.
        m_pos.x += GameManager::mon_lastposx;
        if (!m_bLive) {
            if (GameManager* gm = GameManager::Manager) {
                gm->RespawnMonster(m_slot, m_pos.x);
            }
            engine::Destroy(GetGameObject());
            return;
        }
    }
    ApplyPosition();
}

void TutorialMonster::OnHit() {
    if (!m_bLive) {
        return;
    }
    m_nowlife += 1.0f;
    GameObject* self = GetGameObject();
    if (LifeBar::ShowDamage(m_hpbar.Get(), m_nowlife, m_maxlife)) {
        m_bLive = false;
        PlayClip(self, "die");
    } else if (m_bInitCollision) {
        m_bInitCollision = false;
        PlayClip(self, "hit");
    }
    if (GameManager* gm = GameManager::Manager) {
        gm->HitMonster(m_index, m_pos.x, !m_bCenter, m_bLive);
    }
}

void TutorialMonster::CallbackAniEnd(int) {
    GameObject* self = GetGameObject();
    // The clip's number is ignored; whether the monster still lives tells which ending this is.
    if (m_bLive) {
        m_bInitCollision = true;
        PlayClip(self, "idle");
        return;
    }
    // Moved out of sight, not destroyed, because Update must carry a walking monster to the wrap
    // where its slot is refilled.
    m_pos.y = hiddeny;
    ApplyPosition();
    if (Animation* anim = self->GetComponent<Animation>()) {
        anim->Stop();
    }
    if (m_bCenter) {
        engine::Destroy(self);
        if (SceneTutorial* scene = SceneTutorial::GetManager()) {
            scene->TutorialGo1End();
        }
    }
}

void TutorialMonster::TutorialEnd() {
    GetGameObject()->SetActive(false);
}

void TutorialMonster::ApplyPosition() {
    GetTransform().SetLocalPosition(m_pos);
}
