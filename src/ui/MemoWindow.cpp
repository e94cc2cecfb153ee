/*
 * Tells the player how many coins were credited, using a count kept in the profile. CheckFirst
 * takes the count, writes the texts and schedules CallTodayCharge, which brings the notice in;
 * OnButtonOK sends it away again. CheckFirst may run before Start, so both look up the title
 * through findTitle, and Start checks for a notice that is pending or up before it hides the
 * button.
 */
#include "ui/MemoWindow.h"

#include "definitions/GlobalData.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "profile/UserInfo.h"
#include "ui/NoticeCommon.h"
#include "ui/TitlePulse.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(MemoWindow);

namespace nc = notice_common;

MemoWindow::MemoWindow() {
    bindMethods();
}

// The colours come from the scene and are taken over; the title handle, the pulse and m_bNoticeUp
// belong to one window and start fresh.
MemoWindow::MemoWindow(const MemoWindow& other)
    : ComponentT(other), StartColor(other.StartColor), EndColor(other.EndColor) {
    bindMethods();
}

void MemoWindow::bindMethods() {
    BindMethod("CheckFirst", &MemoWindow::CheckFirst);
    BindMethod("CallTodayCharge", &MemoWindow::CallTodayCharge);
    BindMethod("OnButtonOK", &MemoWindow::OnButtonOK);
}

void MemoWindow::Fields(engine::FieldVisitor& v) {
    v.Field("StartColor", StartColor);
    v.Field("EndColor", EndColor);
}

// Start and CheckFirst may come in either order; the first to run finds the label and the later
// one keeps it.
void MemoWindow::findTitle() {
    if (!m_title) {
        m_title = nc::Label(GetGameObject(), "title");
    }
}

void MemoWindow::Start() {
    findTitle();
    window_common::SetButtonCaption(GetGameObject()->FindInHierarchy("msg_ok", true),
                                    eStrIndex::ButtonOK);
    // The title may have asked before this window's first frame (or the slot was inactive
    // until the notice came in): a notice on its way keeps its button.
    if (!IsInvoking("CallTodayCharge") && !m_bNoticeUp) {
        nc::HideCloseButton(GetGameObject());
    }
}

void MemoWindow::CheckFirst() {
    GlobalData::GetManager();
    UserInfo* user = UserInfo::Manager;
    if (!user) {
        return;
    }
    const int n = user->TodayChargeCoin;
    if (n <= 0) {
        return;
    }
    // Cleared before the notice is scheduled, so a second CheckFirst within the delay finds 0 and
    // leaves the texts and the timer alone.
    user->TodayChargeCoin = 0;
    findTitle();
    window_common::SetLabelText(m_title.Get(), window_common::Text(eStrIndex::DailyBonus));
    nc::SetText(GetGameObject(), "msg1", nc::WithCount(eStrIndex::AddCoin, n));
    Invoke("CallTodayCharge", kShowDelay);
}

void MemoWindow::CallTodayCharge() {
    // Once the timer has fired, IsInvoking no longer covers the notice; this flag takes over so
    // that a late Start does not hide its button.
    m_bNoticeUp = true;
    nc::ShowNotice(GetGameObject());
}

void MemoWindow::OnButtonOK() {
    window_common::PlayTouch();
    m_bNoticeUp = false;
    nc::CloseNotice(GetGameObject());
}

void MemoWindow::Update() {
    TitlePulse::Step(m_bDir, m_fDeltaTime, engine::Time::DeltaTime());
    if (engine::UILabel* title = m_title.Get()) {
        title->SetColor(TitlePulse::Color(StartColor, EndColor, m_fDeltaTime));
    }
}
