/*
 * Asks whether to leave and runs both answers and the back key through MsgOnOff, which keeps the
 * active flag, the local y and the hold on the back key in step. Both constructors bind the
 * handlers by name, so a copied window has its own bindings.
 */
#include "ui/QuitWindow.h"

#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UILabel.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(QuitWindow);

namespace wc = window_common;

QuitWindow::QuitWindow() {
    bindMethods();
}

QuitWindow::QuitWindow(const QuitWindow& other) : ComponentT(other) {
    bindMethods();
}

void QuitWindow::bindMethods() {
    BindMethod("OnButtonOK", &QuitWindow::OnButtonOK);
    BindMethod("OnButtonCancel", &QuitWindow::OnButtonCancel);
    BindMethod("OnButtonBatang", &QuitWindow::OnButtonBatang);
    BindMethod("OnEscFunc", &QuitWindow::OnEscFunc);
}

void QuitWindow::Start() {
    engine::GameObject* self = GetGameObject();
    if (engine::GameObject* text = self->FindInHierarchy("msg_text", true)) {
        wc::SetLabelText(text->GetComponent<engine::UILabel>(), wc::Text(eStrIndex::MsgExitGame));
    }
    wc::SetButtonCaption(self->FindInHierarchy("msg_c_1", true), eStrIndex::ButtonOK);
    wc::SetButtonCaption(self->FindInHierarchy("msg_c_2", true), eStrIndex::ButtonCancel);
    // A window shown before its Start ran stays visible; hiding it here would leave the back key
    // taken.
    if (!m_bShownBeforeStart) {
        self->SetActive(false);
    }
}

bool QuitWindow::IsShown() const {
    // Before Start the object may be active in the scene without having been shown, so its active
    // flag counts only after Start or an early MsgOnOff(true).
    return (HasStarted() || m_bShownBeforeStart) && GetGameObject()->ActiveSelf();
}

void QuitWindow::MsgOnOff(bool b) {
    // A repeated call changes nothing, so the back key is taken and returned once per showing.
    if (b == IsShown()) {
        return;
    }
    engine::GameObject* self = GetGameObject();
    m_bShownBeforeStart = b;
    if (b) {
        wc::TakeBackKey(self);
        wc::SetLocalY(self, 0.0f);
    } else {
        wc::ReturnBackKey();
        wc::SetLocalY(self, kHiddenY);
    }
    self->SetActive(b);
}

void QuitWindow::OnButtonOK() {
    wc::PlayTouch();
    MsgOnOff(false);
    engine::SceneManager::Get().LoadScene("SceneEnd");
}

void QuitWindow::OnButtonCancel() {
    wc::PlayTouch();
    MsgOnOff(false);
}
