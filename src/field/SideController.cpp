/*
 * Runs the side walls as a small state machine over m_nSideStatus. WallAni and WallAniForLevelUP
 * ask for a change, Raise and Lower play the clip and sound, and CallbackAniEnd completes the way
 * down. Init has to come first, since it hooks up that callback and finds the icon that keeps the
 * wall time. A request that comes while the walls are moving down is remembered, not played at
 * once.
 */
#include "field/SideController.h"

#include <cstdio>

#include "field/GameManager.h"
#include "platform/anim/Animation.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "ui/ItemIconScript.h"

ENGINE_REGISTER_COMPONENT(SideController);

using engine::Animation;
using engine::GameObject;

SideController::SideController() {
    BindMethod("CallbackAniEnd", &SideController::CallbackAniEnd);
}

void SideController::Init() {
    if (Animation* anim = GetGameObject()->GetComponent<Animation>()) {
        // Without this event the status would stay at 2 after a lowering, and later requests to
        // rise would only be noted.
        anim->SetEndEvent("side_dn", "CallbackAniEnd");
    }
    GameObject* icon = engine::SceneManager::Get().ActiveScene().FindByPath(iconpath, true);
    m_itemtimescript = icon ? icon->GetComponent<ItemIconScript>() : nullptr;
    if (ItemIconScript* s = m_itemtimescript.Get()) {
        s->SetItem(eGameItem::Wall);
    } else {
        std::fprintf(stderr, "SideController: no wall icon at %.*s; the walls will not time out\n",
                     static_cast<int>(iconpath.size()), iconpath.data());
    }
    m_nSideStatus = 0;
    GetGameObject()->SetActive(false);
}

bool SideController::WallAni(bool bUp) {
    ItemIconScript* icon = m_itemtimescript.Get();
    switch (m_nSideStatus) {
        case 0:
            if (bUp) {
                m_nSideStatus = 1;
                Raise();
                if (icon) {
                    icon->GoStart();
                }
                return true;
            }
            break;
        case 1:
            if (bUp) {
                if (icon) {
                    // The walls are up already, so another rise just starts the icon again and
                    // returns false: nothing new begins to move.
                    icon->GoStart();
                }
            } else {
                m_nSideStatus = 2;
                Lower();
            }
            break;
        case 2:
            if (bUp) {
                // The running "side_dn" clip is left to finish, and CallbackAniEnd then starts the
                // rise. In status 3 further calls change nothing, so a request to lower does not
                // cancel the pending rise.
                m_nSideStatus = 3;
            }
            break;
        default:
            break;
    }
    return false;
}

// Follows the same steps as WallAni(true) but starts the icon with its short time. A rise left
// pending here loses that difference, because CallbackAniEnd goes through WallAni(true).
bool SideController::WallAniForLevelUP() {
    ItemIconScript* icon = m_itemtimescript.Get();
    switch (m_nSideStatus) {
        case 0:
            m_nSideStatus = 1;
            Raise();
            if (icon) {
                icon->GoStartShortTimeForWall();
            }
            return true;
        case 1:
            if (icon) {
                icon->GoStartShortTimeForWall();
            }
            break;
        case 2:
            m_nSideStatus = 3;
            break;
        default:
            break;
    }
    return false;
}

void SideController::CallbackAniEnd(int) {
    if (m_nSideStatus == 2) {
        m_nSideStatus = 0;
        GetGameObject()->SetActive(false);
    } else if (m_nSideStatus == 3) {
        // The rise asked for while they went down: straight back up with the full time.
        m_nSideStatus = 0;
        // The status must be 0 before this call; with 3 still set, WallAni would do nothing and
        // the walls would stay stuck.
        WallAni(true);
    }
}

void SideController::Raise() {
    // The object is hidden while the walls are down, so it is switched on before its clip is
    // played.
    GetGameObject()->SetActive(true);
    if (Animation* anim = GetGameObject()->GetComponent<Animation>()) {
        anim->Play("side_up");
    }
    if (GameManager* gm = GameManager::Manager) {
        gm->PlaySound("sideup");
    }
}

void SideController::Lower() {
    if (Animation* anim = GetGameObject()->GetComponent<Animation>()) {
        anim->Play("side_dn");
    }
    if (GameManager* gm = GameManager::Manager) {
        gm->PlaySound("sidedn");
    }
}
