/*
 * Runs one rail monster from Birth to its replacement. Update moves it and ends the hit flash,
 * OnHit adds damage and chooses the clip, and CallbackAniEnd decides what follows when that clip
 * ends. m_bLive tells the two kinds of clip end apart and also decides whether a wrap or a rail
 * restart keeps the monster or replaces it. m_pos is the position the code works on; a change to
 * it shows once ApplyPosition has run.
 */
#include "field/Monster.h"

#include "definitions/GameDefine.h"
#include "field/GameManager.h"
#include "field/LifeBar.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentFactory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"

ENGINE_REGISTER_COMPONENT(Monster);

using engine::Animation;
using engine::GameObject;
using engine::MeshRenderer;

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

void PlayClip(GameObject* obj, std::string_view clip) {
    if (Animation* anim = obj->GetComponent<Animation>()) {
        anim->Play(clip);
    }
}

void StopClip(GameObject* obj) {
    if (Animation* anim = obj->GetComponent<Animation>()) {
        anim->Stop();
    }
}

MeshRenderer* BodyRenderer(const engine::Handle<GameObject>& body) {
    GameObject* obj = body.Get();
    return obj ? obj->GetComponent<MeshRenderer>() : nullptr;
}

}  // namespace

Monster::Monster() {
    BindMethod("CallbackAniEnd", &Monster::CallbackAniEnd);
}

void Monster::Birth(int slot, int index, const glm::vec3& pos, GameObject* hpbar,
                    std::shared_ptr<engine::Material> hitmaterial) {
    GameObject* self = GetGameObject();
    self->SetActive(true);
    m_slot = slot;
    m_index = index;
    m_pos = pos;
    ApplyPosition();
    m_hitObject = self->FindChild("body");
    if (MeshRenderer* r = BodyRenderer(m_hitObject)) {
        m_srcmaterial = r->SharedMaterial();
    }
    // The flash is the body's own picture, brightened by the hit material's colour, so the
    // monster lights up instead of turning into a flat box.
    m_hitmaterial = std::move(hitmaterial);
    // The colours are multiplied per channel and the body keeps its own alpha: a channel of 0.5
    // under a hit channel of 2 becomes 1. The result goes on an instance, because EndHitFlash puts
    // m_srcmaterial back and needs its colour unchanged. If either material is missing, the hit
    // material stays as it was passed in.
    if (m_srcmaterial && m_hitmaterial) {
        auto flash = m_srcmaterial->Instance();
        const glm::vec4 own = m_srcmaterial->Color();
        flash->SetColor(glm::vec4(glm::vec3(own) * glm::vec3(m_hitmaterial->Color()), own.a));
        m_hitmaterial = std::move(flash);
    }
    m_hpbar = LifeBar::Make(hpbar, self);
    m_nowlife = 0.0f;
    // Sets the number of hits needed, as damage adds up until it reaches this value. At power 1,
    // index 0 has 1.99 and dies on the second hit, index 2 has 3.99 and dies on the fourth. The
    // missing 0.01 leaves room for rounding in the sum.
    m_maxlife = static_cast<float>(index) + 1.99f;
    if (Animation* anim = self->GetComponent<Animation>()) {
        anim->SetEndEvent("hit", "CallbackAniEnd");
        anim->SetEndEvent("die", "CallbackAniEnd");
    }
    if (GameObject* crown = self->FindChild("crown")) {
        crown->SetActive(false);
    }
    PlayClip(self, "idle");
}

void Monster::Update() {
    m_pos.x -= engine::Time::DeltaTime() * GameDefine::defMonsterMoveSpeed;
    if (m_pos.x <= wrapx) {
        // Adding the distance, instead of setting a fixed x, keeps the overshoot: -8.05 becomes
        // mon_lastposx - 8.05, so the gaps between monsters do not drift.
        m_pos.x += GameManager::mon_lastposx;
        if (!m_bLive) {
            // The replacement gets the wrapped x and so takes this monster's place in the row. The
            // return keeps the rest of Update from working on an object already given up.
            if (GameManager* gm = GameManager::Manager) {
                gm->RespawnMonster(m_slot, m_pos.x);
            }
            engine::Destroy(GetGameObject());
            return;
        }
    }
    ApplyPosition();
    if (m_bHit && Now() > m_fHitEndTime) {
        EndHitFlash();
    }
}

void Monster::OnHit() {
    // A boss keeps its switched-off Monster script; hits on it are the boss's.
    if (!m_bLive || !IsEnabled()) {
        return;
    }
    const UserInfo* user = UserInfo::Manager;
    m_nowlife += user ? user->GetAbility(eMonsterAbility::ArrowPower) : 1.0f;
    GameObject* self = GetGameObject();
    if (LifeBar::ShowDamage(m_hpbar.Get(), m_nowlife, m_maxlife)) {
        m_bLive = false;
        PlayClip(self, "die");
    } else if (m_bInitCollision) {
        // Cleared until the clip ends, so hits landing meanwhile add damage without restarting the
        // clip. The death branch above does not ask for it: "die" cuts into a running "hit".
        m_bInitCollision = false;
        PlayClip(self, "hit");
    }
    // A hit during a flash does not lengthen it; the end time stays that of the first hit.
    if (!m_bHit) {
        m_bHit = true;
        m_fHitEndTime = Now() + hitflashtime;
        if (MeshRenderer* r = BodyRenderer(m_hitObject)) {
            r->SetSharedMaterial(m_hitmaterial);
        }
    }
    if (GameManager* gm = GameManager::Manager) {
        // Sent for the killing hit too, with m_bLive already false, so this call must stay below
        // the damage step.
        gm->HitMonster(m_index, m_pos.x, true, m_bLive);
    }
}

void Monster::CallbackAniEnd(int) {
    if (!IsEnabled()) {
        return;
    }
    GameObject* self = GetGameObject();
    if (m_bLive) {
        m_bInitCollision = true;
        PlayClip(self, "idle");
    } else {
        // Only y changes, so Update goes on moving the dead monster along x until the wrap
        // replaces it. Its place in the row stays taken until then.
        m_pos.y = hiddeny;
        ApplyPosition();
        StopClip(self);
        if (GameManager* gm = GameManager::Manager) {
            gm->MonsterDie(m_index);
        }
    }
    if (m_bHit) {
        EndHitFlash();
    }
}

// A live monster is parked and waits for SetRailOn to give it a new x. A dead one is only hidden,
// because SetRailOn replaces it.
void Monster::SetRailOff() {
    GetGameObject()->SetActive(false);
    if (m_bLive) {
        m_pos.x = 100.0f;
        StopClip(GetGameObject());
    }
}

void Monster::SetRailOn(float x) {
    // The rail restart stands in for the wrap here: the slot is refilled at x at once and the dead
    // monster goes.
    if (!m_bLive) {
        if (GameManager* gm = GameManager::Manager) {
            gm->RespawnMonster(m_slot, x);
        }
        engine::Destroy(GetGameObject());
        return;
    }
    GameObject* self = GetGameObject();
    self->SetActive(true);
    m_pos.x = x;
    ApplyPosition();
    // The rail stop may have cut a "hit" clip short, whose end would have re-armed it.
    m_bInitCollision = true;
    PlayClip(self, "idle");
}

void Monster::ApplyPosition() {
    GetTransform().SetLocalPosition(m_pos);
}

void Monster::EndHitFlash() {
    m_bHit = false;
    if (MeshRenderer* r = BodyRenderer(m_hitObject)) {
        r->SetSharedMaterial(m_srcmaterial);
    }
}
