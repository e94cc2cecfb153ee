/*
 * Advances one state number, mReview, from the frame update, the page's OK and the return to the
 * foreground; OnGotoReview stamps the real time that OnResume measures against.
 */
#include "scenes/TitleReviewFlow.h"

#include "platform/app/AppServices.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "ui/ReviewBonus.h"
#include "ui/ReviewWindow.h"

void TitleReviewFlow::Load() {
    mReview = engine::PrefStore::Get().GetInt("weiv", 0);
}

void TitleReviewFlow::Update(ReviewWindow* page) {
    if (mReview == 100) {
        mReview = 99;
        if (page) {
            page->ShowPage();
        }
    }
}

void TitleReviewFlow::OnGotoReview(ReviewWindow* page, const std::string& storeUrl) {
    if (page) {
        page->HidePage();
    }
    engine::AppServices& app = engine::AppServices::Get();
    if (!app.InternetReachable()) {
        return;
    }
    // Only the stored value becomes 1. The running state goes to 2, so a restarted game has no
    // reward pending.
    engine::PrefStore::Get().SetInt("weiv", 1);
    mReview = 2;
    mReviewTime = engine::Time::RealTimeSinceStartup();
    if (!storeUrl.empty()) {
        app.OpenUrl(storeUrl);
    }
}

void TitleReviewFlow::OnResume(ReviewBonus* bonus) {
    if (mReview != 2) {
        return;
    }
    // Set before the time test, so a quick return uses up the opening too.
    mReview = 3;
    if (engine::Time::RealTimeSinceStartup() - mReviewTime > kAwaySeconds && bonus) {
        bonus->ShowPage();
    }
}
