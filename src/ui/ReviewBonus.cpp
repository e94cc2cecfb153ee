/*
 * Pays one crystal each time the page is shown and marks the showing in m_bShown. ShowPage fills
 * the texts, pays and activates; OnButtonOK clears the mark and deactivates.
 */
#include "ui/ReviewBonus.h"

#include "definitions/GlobalData.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "profile/UserInfo.h"
#include "ui/NoticeCommon.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(ReviewBonus);

ReviewBonus::ReviewBonus() {
    bindMethods();
}

ReviewBonus::ReviewBonus(const ReviewBonus& other) : ComponentT(other) {
    bindMethods();
}

void ReviewBonus::bindMethods() {
    BindMethod("ShowPage", &ReviewBonus::ShowPage);
    BindMethod("OnButtonOK", &ReviewBonus::OnButtonOK);
}

void ReviewBonus::Start() {
    window_common::SetButtonCaption(GetGameObject()->FindInHierarchy("msg_ok", true),
                                    eStrIndex::ButtonOK);
    if (!m_bShown) {
        GetGameObject()->SetActive(false);
    }
}

void ReviewBonus::ShowPage() {
    engine::GameObject* self = GetGameObject();
    notice_common::SetText(self, "title", window_common::Text(eStrIndex::ReviewBonus));
    notice_common::SetText(self, "msg1", window_common::Text(eStrIndex::AddCrystal) + " 1");
    // The manager is fetched before UserInfo::Manager is read. With no profile the page still
    // appears, but no crystal is added.
    GlobalData::GetManager();
    if (UserInfo* user = UserInfo::Manager) {
        user->AddCash(1);
    }
    // Set before activation so that Start, if it has yet to run, finds the page marked and leaves
    // it visible.
    m_bShown = true;
    self->SetActive(true);
}

void ReviewBonus::OnButtonOK() {
    window_common::PlayTouch();
    m_bShown = false;
    GetGameObject()->SetActive(false);
}
