/*
 * Runs the countdown of a timed item and shows it as an icon. GoStart or GoStartShortTimeForWall
 * sets the end time and the moment blinking begins, and Run makes the icon active; Update then
 * blinks it and, past the end, hides it and tells the GameManager. m_bActive says whether a
 * countdown is running, and Start and ChangeStatus switch the object off when it is not.
 */
#include "ui/ItemIconScript.h"

#include <vector>

#include "definitions/GameDefine.h"
#include "field/GameManager.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Time.h"
#include "platform/ui/UISprite.h"
#include "profile/UserInfo.h"

ENGINE_REGISTER_COMPONENT(ItemIconScript);

namespace {

float Now() {
    return static_cast<float>(engine::Time::GameTime());
}

float Ability(eMonsterAbility ability, float fallback) {
    const UserInfo* user = UserInfo::Manager;
    return user ? user->GetAbility(ability) : fallback;
}

}  // namespace

void ItemIconScript::Start() {
    // An icon started before its first frame keeps running.
    if (!m_bActive) {
        GetGameObject()->SetActive(false);
    }
}

// Wall and ice take their length from the player's abilities, or from the defaults without a
// profile; other items use the common time. A restart replaces the old end time and does not add
// to it.
void ItemIconScript::GoStart() {
    float d = GameDefine::defitemtime;
    if (m_gameitemidx == eGameItem::Wall) {
        d = Ability(eMonsterAbility::WallTime, UserInfo::def_walltime);
    } else if (m_gameitemidx == eGameItem::Ice) {
        d = Ability(eMonsterAbility::IceTime, UserInfo::def_icetime);
    }
    const float now = Now();
    m_fEndTime = now + d;
    m_fOnOffTime = m_fEndTime - GameDefine::itemonofftime;
    Run();
}

// Grants 0.4 of the wall time but never shortens a running wall. With a wall time of 10 s, an icon
// with 2 s left is extended to 4 s, while one with 6 s left keeps its 6.
void ItemIconScript::GoStartShortTimeForWall() {
    const float t = Now() + 0.4f * Ability(eMonsterAbility::WallTime, UserInfo::def_walltime);
    if (m_fEndTime < t) {
        m_fEndTime = t;
        m_fOnOffTime = t - GameDefine::itemonofftime;
    }
    Run();
}

void ItemIconScript::Run() {
    m_bActive = true;
    GetGameObject()->SetActive(true);
    // A restart may come while a blink hides the picture, so it is made visible again.
    SetVisible(true);
}

void ItemIconScript::ChangeStatus() {
    if (!m_bActive) {
        GetGameObject()->SetActive(false);
    }
}

void ItemIconScript::Update() {
    const float now = Now();
    if (now > m_fEndTime) {
        // Cleared first, so an item end that starts the icon again keeps it running.
        m_bActive = false;
        GetGameObject()->SetActive(false);
        if (GameManager* gm = GameManager::Manager) {
            gm->ItemTimeEnd(m_gameitemidx);
        }
    } else if (now > m_fOnOffTime) {
        // The next flip is due blinktime later, so the picture is hidden for half a second, then
        // shown for half a second, until the end.
        m_fOnOffTime = now + blinktime;
        SetVisible(!m_bVisible);
    }
}

void ItemIconScript::SetVisible(bool visible) {
    m_bVisible = visible;
    // The icon is its sprites (a 3D icon would be its renderers).
    std::vector<engine::UISprite*> sprites;
    GetGameObject()->GetComponentsInChildren(sprites, true);
    for (engine::UISprite* s : sprites) {
        s->SetVisible(visible);
    }
    std::vector<engine::MeshRenderer*> renderers;
    GetGameObject()->GetComponentsInChildren(renderers, true);
    for (engine::MeshRenderer* r : renderers) {
        r->SetEnabled(visible);
    }
}
