/*
 * Makes one request to the game server per start and turns a good answer into one crystal and a
 * notice. Start fills in the texts and, when asking is possible, schedules CheckFirst, which
 * starts the GetConnect coroutine; that waits for the reply and leaves its verdict in m_bCrystal.
 * Update adds the crystal and shows the notice, and it also moves the title colour between the two
 * scene colours.
 */
#include "ui/BonusWindow.h"

#include <cstdio>

#include "definitions/GlobalData.h"
#include "platform/app/AppServices.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/GameObject.h"
#include "platform/services/HttpClient.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "profile/UserInfo.h"
#include "ui/NoticeCommon.h"
#include "ui/ServerAnswer.h"
#include "ui/TitlePulse.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(BonusWindow);

namespace nc = notice_common;

BonusWindow::BonusWindow() {
    bindMethods();
}

// Of this class's own fields only the two scene colours are taken over: the title handle, the
// pulse and a waiting crystal start fresh, and the methods are bound again for the new object.
BonusWindow::BonusWindow(const BonusWindow& other)
    : ComponentT(other), StartColor(other.StartColor), EndColor(other.EndColor) {
    bindMethods();
}

void BonusWindow::bindMethods() {
    // Start schedules CheckFirst by this name, so the two strings must match.
    BindMethod("CheckFirst", &BonusWindow::CheckFirst);
    BindMethod("OnButtonOK", &BonusWindow::OnButtonOK);
}

void BonusWindow::Fields(engine::FieldVisitor& v) {
    v.Field("StartColor", StartColor);
    v.Field("EndColor", EndColor);
}

std::string BonusWindow::ServerBase() {
    return engine::ProductSettings::Get().serverBaseUrl;
}

bool BonusWindow::CanAsk() {
    return engine::AppServices::Get().InternetReachable() && !ServerBase().empty();
}

void BonusWindow::Start() {
    engine::GameObject* self = GetGameObject();
    m_title = nc::Label(self, "title");
    window_common::SetButtonCaption(self->FindInHierarchy("msg_ok", true), eStrIndex::ButtonOK);
    nc::HideCloseButton(self);
    if (!CanAsk()) {
        self->SetActive(false);
        return;
    }
    window_common::SetLabelText(m_title.Get(), window_common::Text(eStrIndex::TodayCheck));
    nc::SetText(self, "msg1", window_common::Text(eStrIndex::AddCrystal) + " 1");
    Invoke("CheckFirst", kAskDelay);
}

// CanAsk is tested again because the connection may have gone in the half second since Start.
void BonusWindow::CheckFirst() {
    if (CanAsk()) {
        StartCoroutine(GetConnect());
    }
}

engine::Coroutine BonusWindow::GetConnect() {
    GlobalData::GetManager();
    UserInfo* user = UserInfo::Manager;
    if (!user) {
        co_return;
    }
    // A userdbid of 0 means no number yet and leads to kRegisterPath; player 42 asks for
    // "/zorbavel/login.php?uid=42" after the base address.
    const bool registering = user->userdbid == 0;
    const std::string url =
        ServerBase() +
        (registering ? std::string(kRegisterPath) : kCheckInPath + std::to_string(user->userdbid));
    const auto request = engine::HttpClient::Get().Fetch(url);
    while (!request->IsDone()) {
        co_await engine::NextFrame{};
    }
    // The profile lives for the whole process; it is looked up again in case a test swapped it.
    user = UserInfo::Manager;
    const engine::HttpResponse& answer = request->Response();
    if (!user) {
        co_return;
    }
    if (!answer.ok) {
        std::fprintf(stderr, "BonusWindow: the server check-in failed (%s); nothing given\n",
                     answer.error.c_str());
        co_return;
    }
    if (registering) {
        const auto id = ServerAnswer::NewPlayerId(answer.body);
        if (!id) {
            std::fprintf(stderr,
                         "BonusWindow: the server's registration answer is not a player "
                         "number; nothing stored\n");
            co_return;
        }
        user->userdbid = *id;
        engine::PrefStore::Get().SetString("uidx", std::to_string(*id));
        // A new player at level 1 gets just the number; a profile at level 2 that had no number
        // gets the crystal as well.
        if (user->Level() > 1) {
            m_bCrystal = true;
        }
    } else {
        const auto v = ServerAnswer::CheckIn(answer.body);
        if (!v) {
            std::fprintf(stderr,
                         "BonusWindow: the server's check-in answer is not a number; nothing "
                         "given\n");
            co_return;
        }
        // A 0 is a valid answer that gives nothing, without the log line an unreadable one gets.
        if (*v > 0) {
            m_bCrystal = true;
        }
    }
}

void BonusWindow::Update() {
    // GetConnect does no more than raise this flag. Lowering it before the gift keeps one answer
    // to one crystal, however many frames follow.
    if (m_bCrystal) {
        m_bCrystal = false;
        if (UserInfo* user = UserInfo::Manager) {
            user->AddCash(1);
        }
        nc::ShowNotice(GetGameObject());
    }
    TitlePulse::Step(m_bDir, m_fDeltaTime, engine::Time::DeltaTime());
    if (engine::UILabel* title = m_title.Get()) {
        title->SetColor(TitlePulse::Color(StartColor, EndColor, m_fDeltaTime));
    }
}

void BonusWindow::OnButtonOK() {
    window_common::PlayTouch();
    nc::CloseNotice(GetGameObject());
}
