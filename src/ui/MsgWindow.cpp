/*
 * Puts a question on screen and sends the answer to a method chosen by the caller. The methods
 * that ask first store or clear the two callers, then show the window through MsgOnOff, then set
 * buttons and text. A button press closes the window and only then calls the stored method by
 * name. OnEscFunc takes the Cancel path, so the Cancel caller must be right even when that button
 * is hidden.
 */
#include "ui/MsgWindow.h"

#include "definitions/EnumValue.h"
#include "platform/core/ComponentFactory.h"
#include "platform/ui/UILabel.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(MsgWindow);

namespace wc = window_common;

MsgWindow::MsgWindow() {
    bindMethods();
}

// Only the base is copied. Handles, callers and the shown flag start at their defaults, so a
// copied window carries over no pending question and finds its own children in Awake. The methods
// are bound here too, so that the copy can be reached by name.
MsgWindow::MsgWindow(const MsgWindow& other) : ComponentT(other) {
    bindMethods();
}

void MsgWindow::bindMethods() {
    BindMethod("OnButtonOK", &MsgWindow::OnButtonOK);
    BindMethod("OnButtonCancel", &MsgWindow::OnButtonCancel);
    BindMethod("OnButtonBatang", &MsgWindow::OnButtonBatang);
    BindMethod("OnEscFunc", &MsgWindow::OnEscFunc);
}

void MsgWindow::Awake() {
    findChildren();
}

void MsgWindow::findChildren() {
    engine::GameObject* self = GetGameObject();
    m_ok = self->FindInHierarchy("msg_c_1", true);
    m_cancel = self->FindInHierarchy("msg_c_2", true);
    engine::GameObject* text = self->FindInHierarchy("msg_text", true);
    m_msg = text ? text->GetComponent<engine::UILabel>() : nullptr;
}

void MsgWindow::Start() {
    wc::SetButtonCaption(m_ok.Get(), eStrIndex::ButtonOK);
    wc::SetButtonCaption(m_cancel.Get(), eStrIndex::ButtonCancel);
    // A question asked before the window's first frame stays up.
    if (!m_bShownBeforeStart) {
        GetGameObject()->SetActive(false);
    }
}

// Before Start has hidden it the object may be active though nobody asked anything. ActiveSelf
// alone would then count it as shown, and MsgOnOff(true) would return without taking the back key.
bool MsgWindow::IsShown() const {
    // Before its first frame the window is up only if someone asked a question.
    const bool up = HasStarted() || m_bShownBeforeStart;
    return up && GetGameObject()->ActiveSelf();
}

const std::string& MsgWindow::Text() const {
    static const std::string empty;
    const engine::UILabel* label = m_msg.Get();
    return label ? label->Text() : empty;
}

void MsgWindow::setText(eStrIndex index) {
    wc::SetLabelText(m_msg.Get(), wc::Text(index));
}

void MsgWindow::SetCallerInit() {
    m_OkCaller.Reset();
    m_OkMethodName.clear();
    m_CancelCaller.Reset();
    m_CancelMethodName.clear();
}

void MsgWindow::SetOKCaller(engine::GameObject* caller, std::string methodName) {
    m_OkCaller = caller;
    m_OkMethodName = std::move(methodName);
}

void MsgWindow::SetCancelCaller(engine::GameObject* caller, std::string methodName) {
    m_CancelCaller = caller;
    m_CancelMethodName = std::move(methodName);
}

void MsgWindow::MsgOKCancel(engine::GameObject* caller, std::string okmethod,
                            std::string cancelmethod, eStrIndex strindex) {
    SetOKCaller(caller, std::move(okmethod));
    SetCancelCaller(caller, std::move(cancelmethod));
    MsgOnOff(true);
    DisplayButton(false);
    setText(strindex);
}

void MsgWindow::MsgOK(engine::GameObject* caller, std::string okmethod, eStrIndex strindex) {
    // Copied here and moved only on the next line; in the other order OK would be left with an
    // emptied name. Both answers run the same method, so leaving by OnEscFunc counts as OK.
    SetOKCaller(caller, okmethod);
    SetCancelCaller(caller, std::move(okmethod));
    MsgOnOff(true);
    DisplayButton(true);
    setText(strindex);
}

void MsgWindow::MsgGamePaused(engine::GameObject* caller, std::string methodName) {
    MsgOK(caller, std::move(methodName), eStrIndex::MsgGamePaused);
}

void MsgWindow::MsgWait() {
    SetCallerInit();
    MsgOnOff(true);
    if (engine::GameObject* ok = m_ok.Get()) {
        ok->SetActive(false);
    }
    if (engine::GameObject* cancel = m_cancel.Get()) {
        cancel->SetActive(false);
    }
    if (engine::GameObject* back = GetGameObject()->FindInHierarchy("msgback", true)) {
        back->SetActive(false);
    }
    setText(eStrIndex::MsgWait);
}

void MsgWindow::MsgWouldYouLikeToBuy(engine::GameObject* caller, std::string methodName) {
    SetOKCaller(caller, std::move(methodName));
    // Cancel has nobody to answer, so declining just closes the window. Setting it also drops the
    // Cancel caller of an earlier question.
    SetCancelCaller(nullptr, {});
    MsgOnOff(true);
    DisplayButton(false);
    setText(eStrIndex::MsgBuy);
}

void MsgWindow::MsgNotEnoughCoinAndBuy(engine::GameObject* caller, std::string methodName) {
    SetOKCaller(caller, std::move(methodName));
    SetCancelCaller(nullptr, {});
    MsgOnOff(true);
    DisplayButton(false);
    setText(eStrIndex::MsgNotEnoughCoinAndBuy);
}

void MsgWindow::AfterBuyOnlyClick(int buytype) {
    SetCallerInit();
    MsgOnOff(true);
    DisplayButton(true);
    // Type 1 gives MsgPurchasedCoin itself and type 2 the entry after it, so the two texts must
    // stay neighbours in eStrIndex.
    setText(static_cast<eStrIndex>(ToInt(eStrIndex::MsgPurchasedCoin) + buytype - 1));
}

void MsgWindow::MsgNotice(eStrIndex strindex) {
    SetCallerInit();
    MsgOnOff(true);
    DisplayButton(true);
    setText(strindex);
}

void MsgWindow::MsgOnOff(bool b) {
    // Keeps taking and returning the back key in step with real changes of state. A question asked
    // while the window is up therefore only replaces callers, buttons and text.
    if (b == IsShown()) {
        return;
    }
    engine::GameObject* self = GetGameObject();
    // Start reads this flag, and so does IsShown until the first frame has run.
    m_bShownBeforeStart = b;
    if (b) {
        wc::TakeBackKey(self);
        wc::SetLocalY(self, kShownY);
    } else {
        wc::ReturnBackKey();
        wc::SetLocalY(self, kHiddenY);
    }
    self->SetActive(b);
}

void MsgWindow::DisplayButton(bool OnlyOK) {
    if (engine::GameObject* cancel = m_cancel.Get()) {
        cancel->SetActive(!OnlyOK);
    }
    if (engine::GameObject* ok = m_ok.Get()) {
        glm::vec3 p = ok->GetTransform().LocalPosition();
        // Only x changes: OK stands at 0 alone and at -10 beside Cancel, keeping its height and
        // depth.
        p.x = OnlyOK ? kOkX : kOkPairX;
        ok->GetTransform().SetLocalPosition(p);
    }
}

void MsgWindow::OnButtonOK() {
    wc::PlayTouch();
    MsgOnOff(false);
    // The answer may ask a new question; it must not see this one's callers.
    const engine::Handle<engine::GameObject> caller = m_OkCaller;
    const std::string method = m_OkMethodName;
    wc::Answer(caller.Get(), method);
}

void MsgWindow::OnButtonCancel() {
    wc::PlayTouch();
    MsgOnOff(false);
    const engine::Handle<engine::GameObject> caller = m_CancelCaller;
    // A local copy, because the called method may ask again and so assign m_CancelMethodName while
    // the call is still running.
    const std::string method = m_CancelMethodName;
    wc::Answer(caller.Get(), method);
}
