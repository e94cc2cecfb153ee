/*
 * Drives one boss from birth to its end. Birth sets up life, life bar and time limit and starts
 * the idle wait; Update then walks it from side to side between targets set by DoCmd until, past
 * the time limit, a turn becomes an exit. OnHit adds damage and can switch to the die state, which
 * the animation's end event closes. Both ways out meet in the End state, which destroys the object
 * and reports to the GameManager.
 */
#include "field/BossMonster.h"

#include "definitions/WellRandom.h"
#include "field/GameManager.h"
#include "field/LifeBar.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"

ENGINE_REGISTER_COMPONENT(BossMonster);

using engine::Animation;
using engine::GameObject;

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

void PlayClip(GameObject* obj, std::string_view clip) {
    if (Animation* anim = obj->GetComponent<Animation>()) {
        anim->Play(clip);
    }
}

}  // namespace

BossMonster::BossMonster() {
    BindMethod("CallbackAniEnd", &BossMonster::CallbackAniEnd);
}

void BossMonster::Birth(int index, const glm::vec3& pos, GameObject* hpbar) {
    GameObject* self = GetGameObject();
    self->SetActive(true);
    m_index = index;
    m_pos = pos;
    GetTransform().SetLocalPosition(m_pos);
    GetTransform().SetLocalScale(glm::vec3(scale));
    m_hpbar = LifeBar::Make(hpbar, self);
    const UserInfo* user = UserInfo::Manager;
    m_level = user ? user->Level() : 1;
    m_nowlife = 0.0f;
    // Level 1 gives 20 and level 5 gives 24. m_nowlife counts the damage taken, up from 0 towards
    // this.
    m_maxlife = static_cast<float>(m_level - 1 + 20);
    if (Animation* anim = self->GetComponent<Animation>()) {
        // The end event reaches the method through the name bound in the constructor, so both
        // strings must match.
        anim->SetEndEvent("die", "CallbackAniEnd");
    }
    if (GameObject* hat = self->FindChild("hat")) {
        hat->SetActive(false);
    }
    const float now = Now();
    // The limit runs from birth, so the idle wait uses up part of it.
    m_fEndTime =
        now + (user ? user->GetAbility(eMonsterAbility::BossTime) : UserInfo::def_bosstime);
    SetIdle(now + idletime);
}

void BossMonster::SetIdle(float t) {
    // A point in game time, not a duration.
    m_fNextTime = t;
    m_status = eBossStatus::eBossStatus_Idle;
    PlayClip(GetGameObject(), "idle");
}

void BossMonster::DoCmd(eBossStatus cmd) {
    m_status = cmd;
    switch (cmd) {
        case eBossStatus::eBossStatus_MoveRight:
            // Right is towards negative x. An angry boss turns early, at a random half to whole of
            // the distance: a factor of 0.6 gives -0.6 * endx.
            m_targetx = m_bAngry ? -endx * engine::Random::Range(0.5f, 1.0f) : -endx;
            break;
        case eBossStatus::eBossStatus_MoveLeft:
            m_targetx = m_bAngry ? endx * engine::Random::Range(0.5f, 1.0f) : endx;
            break;
        case eBossStatus::eBossStatus_ExitRight:
            m_targetx = -exitx;
            break;
        case eBossStatus::eBossStatus_ExitLeft:
            m_targetx = exitx;
            break;
        default:
            break;
    }
    // Anger ends only at a turn, so an angry walk runs to its end.
    if (m_bAngry && Now() > m_fAngryTime) {
        // The target is already chosen above, so the first walk after the anger can still be a
        // short one, at normal speed.
        m_movespeed = movespeed;
        m_bAngry = false;
    }
}

void BossMonster::Update() {
    const float now = Now();
    const float dt = engine::Time::DeltaTime();
    switch (m_status) {
        case eBossStatus::eBossStatus_Idle:
            if (now > m_fNextTime) {
                DoCmd(WellRandom::Range(2) == 0 ? eBossStatus::eBossStatus_MoveLeft
                                                : eBossStatus::eBossStatus_MoveRight);
                PlayClip(GetGameObject(), "walk");
            }
            break;
        case eBossStatus::eBossStatus_MoveRight:
            m_pos.x -= dt * m_movespeed;
            if (m_pos.x < m_targetx) {
                // The time limit is looked at only on reaching the target, so a walk is finished
                // first and the exit goes on in the same direction. The step past the target is
                // kept in m_pos but not shown.
                DoCmd(now > m_fEndTime ? eBossStatus::eBossStatus_ExitRight
                                       : eBossStatus::eBossStatus_MoveLeft);
            } else {
                GetTransform().SetLocalPosition(m_pos);
            }
            break;
        case eBossStatus::eBossStatus_MoveLeft:
            m_pos.x += dt * m_movespeed;
            if (m_pos.x > m_targetx) {
                DoCmd(now > m_fEndTime ? eBossStatus::eBossStatus_ExitLeft
                                       : eBossStatus::eBossStatus_MoveRight);
            } else {
                GetTransform().SetLocalPosition(m_pos);
            }
            break;
        case eBossStatus::eBossStatus_ExitRight:
            // Uses the normal speed, not m_movespeed, so an angry boss does not leave faster.
            m_pos.x -= dt * movespeed;
            if (m_pos.x < -exitx) {
                m_status = eBossStatus::eBossStatus_End;
            } else {
                GetTransform().SetLocalPosition(m_pos);
            }
            break;
        case eBossStatus::eBossStatus_ExitLeft:
            m_pos.x += dt * movespeed;
            if (m_pos.x > exitx) {
                m_status = eBossStatus::eBossStatus_End;
            } else {
                GetTransform().SetLocalPosition(m_pos);
            }
            break;
        // Waits here for CallbackAniEnd to move on to End.
        case eBossStatus::eBossStatus_Die:
            break;
        case eBossStatus::eBossStatus_End: {
            // Leaving End first keeps the report from being made twice if Update runs again.
            m_status = eBossStatus::eBossStatus_Idle;
            // The manager gets the boss's index when it was beaten, or -1 when it walked off.
            const int defeated = IsDefeated() ? m_index : -1;
            engine::Destroy(GetGameObject());
            if (GameManager* gm = GameManager::Manager) {
                gm->BossTimeEnd(defeated);
            }
            break;
        }
    }
}

void BossMonster::OnHit() {
    // Hits after the defeat are ignored, so the die clip is not started again.
    if (IsDefeated()) {
        return;
    }
    const UserInfo* user = UserInfo::Manager;
    m_nowlife += user ? user->GetAbility(eMonsterAbility::ArrowPower) : 1.0f;
    // A true result is taken as the killing hit; a hit that kills cannot also anger.
    if (LifeBar::ShowDamage(m_hpbar.Get(), m_nowlife, m_maxlife)) {
        m_status = eBossStatus::eBossStatus_Die;
        PlayClip(GetGameObject(), "die");
    } else if (!m_bAngry && engine::Random::Range(0, 10000) < angrychance) {
        // The chance is in ten-thousandths: 500 would be about 5 in 100. The speed changes at
        // once, but the current target stays until the next turn.
        m_bAngry = true;
        m_movespeed = fastmovespeed;
        m_fAngryTime = Now() + angrytime;
    }
    if (GameManager* gm = GameManager::Manager) {
        // Sent last, so the manager sees the anger and defeat this hit brought about.
        gm->HitBoss(m_index, m_pos.x, m_bAngry, !IsDefeated());
    }
}

void BossMonster::CallbackAniEnd(int) {
    // An end event in another state is ignored; otherwise the next Update handles End.
    if (m_status == eBossStatus::eBossStatus_Die) {
        m_status = eBossStatus::eBossStatus_End;
    }
}
