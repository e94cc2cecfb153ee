/*
 * Shows a message with a single OK button and reports the press to one caller. MsgOK stores the
 * caller, shows the window through MsgOnOff and sets the text last; OnButtonOK hides the window
 * before it calls the stored method by name. MsgWait instead clears the caller and leaves no
 * button to press.
 */
#include "ui/OkWindow.h"

#include "platform/core/ComponentFactory.h"
#include "platform/ui/UILabel.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(OkWindow);

namespace wc = window_common;

OkWindow::OkWindow() {
    bindMethods();
}

// Copies the base only, so the new window starts without caller or text label and looks up its own
// label in Awake.
OkWindow::OkWindow(const OkWindow& other) : ComponentT(other) {
    bindMethods();
}

void OkWindow::bindMethods() {
    BindMethod("OnButtonOK", &OkWindow::OnButtonOK);
    BindMethod("OnButtonBatang", &OkWindow::OnButtonBatang);
    BindMethod("OnEscFunc", &OkWindow::OnEscFunc);
}

void OkWindow::Awake() {
    engine::GameObject* text = GetGameObject()->FindInHierarchy("msg_text", true);
    m_msg = text ? text->GetComponent<engine::UILabel>() : nullptr;
}

void OkWindow::Start() {
    wc::SetButtonCaption(GetGameObject()->FindInHierarchy("msg_ok", true), eStrIndex::ButtonOK);
    if (!m_bShownBeforeStart) {
        GetGameObject()->SetActive(false);
    }
}

bool OkWindow::IsShown() const {
    // An active object counts as shown before its first frame only if a message was put up,
    // because Start has not yet hidden it.
    return (HasStarted() || m_bShownBeforeStart) && GetGameObject()->ActiveSelf();
}

const std::string& OkWindow::Text() const {
    static const std::string empty;
    const engine::UILabel* label = m_msg.Get();
    return label ? label->Text() : empty;
}

void OkWindow::MsgOK(engine::GameObject* caller, std::string okmethod, eStrIndex strindex) {
    MsgOK(caller, std::move(okmethod), wc::Text(strindex));
}

void OkWindow::MsgOK(engine::GameObject* caller, std::string okmethod, const std::string& msg) {
    m_OkCaller = caller;
    m_OkMethodName = std::move(okmethod);
    // Does nothing when the window is already up, so a second message takes over the caller and
    // text in place.
    MsgOnOff(true);
    wc::SetLabelText(m_msg.Get(), msg);
}

void OkWindow::MsgWait() {
    m_OkCaller.Reset();
    m_OkMethodName.clear();
    engine::GameObject* self = GetGameObject();
    wc::SetLocalXY(self, 0.0f, 0.0f);
    // Keeps Start from hiding a wait message put up before the first frame.
    m_bShownBeforeStart = true;
    self->SetActive(true);
    for (const char* name : {"msg_ok", "msgback"}) {
        if (engine::GameObject* child = self->FindInHierarchy(name, true)) {
            child->SetActive(false);
        }
    }
    wc::SetLabelText(m_msg.Get(), wc::Text(eStrIndex::MsgWait));
}

void OkWindow::MsgOnOff(bool b) {
    if (b == IsShown()) {
        return;
    }
    engine::GameObject* self = GetGameObject();
    m_bShownBeforeStart = b;
    if (b) {
        wc::TakeBackKey(self);
        wc::SetLocalXY(self, 0.0f, 0.0f);
    } else {
        wc::ReturnBackKey();
        wc::SetLocalY(self, kHiddenY);
    }
    self->SetActive(b);
}

void OkWindow::OnButtonOK() {
    wc::PlayTouch();
    MsgOnOff(false);
    const engine::Handle<engine::GameObject> caller = m_OkCaller;
    // Copied because the called method may show the next message and overwrite m_OkMethodName
    // during the call.
    const std::string method = m_OkMethodName;
    wc::Answer(caller.Get(), method);
}
