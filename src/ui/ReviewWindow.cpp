/*
 * Asks for a review and uses m_bShown to pair the taking and returning of the back key: ShowPage
 * takes it only when setting the flag, HidePage returns it only when clearing it. Cancel and the
 * back key share one path, which stores the answer before hiding the page.
 */
#include "ui/ReviewWindow.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PrefStore.h"
#include "ui/NoticeCommon.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(ReviewWindow);

namespace wc = window_common;

ReviewWindow::ReviewWindow() {
    bindMethods();
}

// Only the position is copied. The copy starts with both flags false, so it does not claim a back
// key it never took and sets its own captions when first shown.
ReviewWindow::ReviewWindow(const ReviewWindow& other) : ComponentT(other), showpos(other.showpos) {
    bindMethods();
}

void ReviewWindow::bindMethods() {
    BindMethod("ShowPage", &ReviewWindow::ShowPage);
    BindMethod("HidePage", &ReviewWindow::HidePage);
    BindMethod("OnButtonCancel", &ReviewWindow::OnButtonCancel);
    BindMethod("OnButtonBatang", &ReviewWindow::OnButtonBatang);
    BindMethod("OnEscFunc", &ReviewWindow::OnEscFunc);
}

void ReviewWindow::Fields(engine::FieldVisitor& v) {
    v.Field("showpos", showpos);
}

void ReviewWindow::Start() {
    GetGameObject()->GetTransform().SetLocalPosition(showpos);
    if (!m_bShown) {
        GetGameObject()->SetActive(false);
    }
}

bool ReviewWindow::IsShown() const {
    return m_bShown;
}

void ReviewWindow::ShowPage() {
    engine::GameObject* self = GetGameObject();
    notice_common::SetText(self, "msg_text", wc::Text(eStrIndex::PleaseGameReview));
    // Once: the Russian shrink must not compound when the page is shown again.
    if (!m_bCaptions) {
        m_bCaptions = true;
        wc::SetButtonCaption(self->FindInHierarchy("msg_c_1", true), eStrIndex::ButtonOK);
        wc::SetButtonCaption(self->FindInHierarchy("msg_c_2", true), eStrIndex::ButtonCancel);
    }
    self->SetActive(true);
    // Shown twice, it still gives the back key back to the holder from before.
    if (!m_bShown) {
        m_bShown = true;
        wc::TakeBackKey(self);
    }
}

void ReviewWindow::HidePage() {
    GetGameObject()->SetActive(false);
    // Hiding a page that is not shown must not return the back key, which another holder may have
    // by then.
    if (m_bShown) {
        m_bShown = false;
        wc::ReturnBackKey();
    }
}

void ReviewWindow::OnButtonCancel() {
    wc::PlayTouch();
    engine::PrefStore::Get().SetInt("weiv", 1);
    HidePage();
}
