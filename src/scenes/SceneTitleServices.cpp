// The title's game-service buttons (sign-in, sign-out, achievements, ranking) and the review
// flow around the store page.
#include "effects/SoundManager.h"
#include "platform/app/AppServices.h"
#include "platform/services/GameService.h"
#include "platform/services/LocalGameService.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"
#include "scenes/SceneTitle.h"
#include "ui/AchievementsWindow.h"

namespace {

void SetActive(engine::GameObject* obj, bool active) {
    if (obj) {
        obj->SetActive(active);
    }
}

void Touch() {
    SoundManager::GetManager()->PlaySoundTouch();
}

}  // namespace

// The sign-in button and the other three are opposites: true hides the first and shows sign-out,
// achievements and ranking.
void SceneTitle::showGameServiceButtons(bool signedIn) {
    SetActive(GooglePlayIn, !signedIn);
    SetActive(GooglePlayOut, signedIn);
    SetActive(GoogleAchieve, signedIn);
    SetActive(GoogleLeaderBoard, signedIn);
}

void SceneTitle::OnGoogleIn() {
    // mWaitingForAuth refuses a second press while an answer is still due, so only one
    // Authenticate runs at a time from here.
    if (inputLocked() || mWaitingForAuth) {
        return;
    }
    Touch();
    engine::GameService& service = engine::GameService::Get();
    if (service.IsSignedIn()) {
        // Signing out only hid the buttons (the platform keeps the player in): bring them back.
        showGameServiceButtons(true);
        return;
    }
    // Set before Authenticate is called: if the answer came back during the call itself, setting
    // the flag afterwards would leave it stuck on true.
    mWaitingForAuth = true;
    SetActive(RotateObject, true);
    // The answer may come after the title is gone; the handle then yields null and the answer is
    // dropped.
    engine::Handle<SceneTitle> self(this);
    service.Authenticate([self](bool ok) {
        if (SceneTitle* me = self.Get()) {
            me->OnGoogleConnect(ok);
        }
    });
}

void SceneTitle::OnGoogleConnect(bool isok) {
    // Cleared on failure as well as success, so that the player can try again.
    mWaitingForAuth = false;
    SetActive(RotateObject, false);
    showGameServiceButtons(isok);
    if (isok && UserInfo::Manager) {
        engine::GameService::Get().ReportScore(UserInfo::Manager->GetLeaderBoardScore(),
                                               engine::ProductSettings::Get().leaderboardId,
                                               [](bool) {});
    }
}

void SceneTitle::OnGoogleOut() {
    if (inputLocked()) {
        return;
    }
    Touch();
    if (engine::GameService::Get().IsSignedIn()) {
        // Only the buttons change; no sign-out is sent to the service, which is why OnGoogleIn
        // tests IsSignedIn before it authenticates.
        showGameServiceButtons(false);
    }
}

void SceneTitle::OnGoogleAchieve() {
    if (inputLocked()) {
        return;
    }
    Touch();
    engine::GameService& service = engine::GameService::Get();
    service.ShowAchievementsUI();
    // The local service has no screen of its own: the title shows what it keeps.
    if (m_achieveWindow && dynamic_cast<engine::LocalGameService*>(&service)) {
        m_achieveWindow->ShowPage(false);
    }
}

void SceneTitle::OnGoogleLeaderBoard() {
    if (inputLocked()) {
        return;
    }
    Touch();
    if (m_achieveWindow) {
        // The same window serves both buttons: true asks for the ranking page, false in
        // OnGoogleAchieve for the achievements.
        m_achieveWindow->ShowPage(true);
    }
}

void SceneTitle::OnGotoReview() {
    askSlot(reviewWindow, "HidePage");
    // Offline, nothing is recorded and mReview keeps its value, so the review can be tried later.
    if (!engine::AppServices::Get().InternetReachable()) {
        return;
    }
    engine::PrefStore::Get().SetInt("weiv", 1);
    // 2 means the player was sent to the store and is awaited back. State and time are set before
    // OnButtonUpgrade, because OnApplicationPause relies on both when the app resumes.
    mReview = 2;
    mReviewTime = static_cast<float>(engine::Time::RealTimeSinceStartup());
    OnButtonUpgrade();
}

void SceneTitle::OnApplicationPause(bool paused) {
    if (paused || mReview != 2) {
        return;
    }
    // Moved on before the time is tested, so only the first return counts, long or short. Leaving
    // at 100 s and resuming at 130 s gives 30 s away, which must exceed kReviewAwaySeconds for the
    // bonus.
    mReview = 3;
    const auto away = static_cast<float>(engine::Time::RealTimeSinceStartup()) - mReviewTime;
    if (away > kReviewAwaySeconds) {
        askSlot(reviewBonus, "ShowPage");
    }
}
