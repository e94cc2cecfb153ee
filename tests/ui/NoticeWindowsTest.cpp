// The title's notice windows: the offline-coin memo, the review question and reward with the
// title's review flow, the loading tips and the ranking page.
#include <gtest/gtest.h>

#include <set>

#include "platform/app/AppServices.h"
#include "platform/core/Random.h"
#include "platform/time/Time.h"
#include "profile/ProfileDates.h"
#include "profile/UserInfo.h"
#include "scenes/TitleReviewFlow.h"
#include "ui/LoadWindow.h"
#include "ui/MemoWindow.h"
#include "ui/RankWindow.h"
#include "ui/ReviewBonus.h"
#include "ui/ReviewWindow.h"
#include "ui/WindowTestSupport.h"

using namespace engine;

namespace {

// Builds each notice window by hand on a small object tree, runs frames of the test loop and
// checks what the player would see: label texts, the close button, activity and position. A test
// makes the root and its named children, adds the window component and runs a frame so that the
// window sets itself up, then drives it through its own methods, its buttons or the back key.
// Profile, preferences and app services are shared global state, so a restart rebuilds the profile
// from stored values and the teardown takes the installed services away.
class NoticeWindowsTest : public WindowFixture {
protected:
    // Runs after each test, also after those that never call App(), so services installed by one
    // do not stay in place for the next.
    void TearDown() override {
        AppServices::Install(nullptr);
        WindowFixture::TearDown();
    }
    // One layout serves the memo, the bonus and the loading page; each fills only the labels it
    // uses. The button sends OnButtonOK to the root, so the window component has to be added to
    // that same object.
    static GameObject* Notice(const char* name) {
        GameObject* root = GameObject::Create(name);
        for (const char* child : {"title", "msg1", "msg_text", "msg_tips"}) {
            GameObject::Create(child, root)->AddComponent<UILabel>();
        }
        AddButton("msg_ok", root, root, "OnButtonOK");
        return root;
    }
    static std::string TextOf(GameObject* root, const char* child) {
        return root->FindInHierarchy(child, true)->GetComponent<UILabel>()->Text();
    }
    // Reads the button's own flag, not that of its parents. The search has to reach inactive
    // children too, because the button is mostly looked up while it is hidden.
    static bool CloseButtonUp(GameObject* root) {
        return root->FindInHierarchy("msg_ok", true)->ActiveSelf();
    }
    // A new start of the game after `minutesAway` with `coins` stored.
    void RestartAfter(double minutesAway, int coins) {
        // The absence is stored as an end time lying `minutesAway` before the start time, and the
        // profile works out the regenerated coins when it is built. These values must therefore be
        // written before the new UserInfo exists.
        Prefs().SetInt("l", 3);
        Prefs().SetInt("c", coins);
        Prefs().SetString("et", ProfileDates::Format(StartTime().AddMinutes(-minutesAway)));
        // Destroys the old profile first. Assigning the new one directly would construct it while
        // the old one was still alive.
        m_Global->ms_UserInfo.reset();
        m_Global->ms_UserInfo = std::make_unique<UserInfo>();
    }
    // Ownership moves into AppServices, so the returned reference is good only until other
    // services are installed or the teardown runs.
    NullAppServices& App() {
        auto app = std::make_unique<NullAppServices>();
        NullAppServices* raw = app.get();
        AppServices::Install(std::move(app));
        return *raw;
    }
};

TEST_F(NoticeWindowsTest, MemoShowsTheCoinsThatCameBackWhileClosedOnce) {
    RestartAfter(165.0, 100);  // 2 3/4 h away: 33 coins
    // The expected counts in these tests fit one coin per five minutes: 165 / 5 = 33 here, 60 / 5
    // = 12 in the next test, and nothing for 4 minutes.
    ASSERT_EQ(UserInfo::Manager->TodayChargeCoin, 33);
    ASSERT_EQ(UserInfo::Manager->CoinNum, 133);
    GameObject* obj = Notice("MemoPanel");
    auto* memo = obj->AddComponent<MemoWindow>();
    Frames(1);
    EXPECT_FALSE(CloseButtonUp(obj));

    memo->CheckFirst();
    EXPECT_EQ(UserInfo::Manager->TodayChargeCoin, 0);
    EXPECT_EQ(UserInfo::Manager->CoinNum, 133);  // the profile added them; the memo only tells
    EXPECT_EQ(TextOf(obj, "title"), Str(eStrIndex::DailyBonus));
    EXPECT_EQ(TextOf(obj, "msg1"), Str(eStrIndex::AddCoin) + " 33");
    // Frames run at 60 a second: 50 frames are 0.83 s, still inside the delay, and the 20 after
    // them make 1.17 s. The texts are already set by then; only the button waits.
    Frames(50);
    EXPECT_FALSE(CloseButtonUp(obj));  // comes in after one second
    Frames(20);
    EXPECT_TRUE(CloseButtonUp(obj));

    Button(obj, "msg_ok")->Click();
    EXPECT_FALSE(CloseButtonUp(obj));
    memo->CheckFirst();  // the count was reset: nothing again
    Frames(70);
    EXPECT_FALSE(CloseButtonUp(obj));
}

TEST_F(NoticeWindowsTest, MemoInAnInactiveSlotComesInWithItsButton) {
    RestartAfter(60.0, 100);
    GameObject* obj = Notice("MemoWindow");
    obj->AddComponent<MemoWindow>();
    // Switched off before the first frame, so the memo gets its request without ever having run a
    // frame while active. CheckFirst has to wake the object itself.
    obj->SetActive(false);
    Frames(1);
    EXPECT_EQ(SendMessage(obj, "CheckFirst"), 1);  // as the title asks its slot
    Frames(70);
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_TRUE(CloseButtonUp(obj));
    EXPECT_EQ(TextOf(obj, "msg1"), Str(eStrIndex::AddCoin) + " 12");
}

TEST_F(NoticeWindowsTest, MemoWithNothingRegeneratedShowsNothing) {
    RestartAfter(4.0, 100);
    GameObject* obj = Notice("MemoPanel");
    auto* memo = obj->AddComponent<MemoWindow>();
    Frames(1);
    memo->CheckFirst();
    // Longer than the one-second delay, so a memo that was merely late would show up here.
    Frames(70);
    EXPECT_FALSE(CloseButtonUp(obj));
    EXPECT_EQ(TextOf(obj, "msg1"), "");
}

TEST_F(NoticeWindowsTest, MemoTitlePulsesBetweenItsColoursInTwoSeconds) {
    GameObject* obj = Notice("MemoPanel");
    auto* memo = obj->AddComponent<MemoWindow>();
    memo->StartColor = {1, 0, 0, 1};
    memo->EndColor = {0, 0, 1, 1};
    auto* title = obj->FindInHierarchy("title", true)->GetComponent<UILabel>();
    // CheckFirst is not called: the title pulses whether or not there is a memo to show. From red
    // to blue, the blue part is the progress, so 30 of 60 frames give 0.5.
    Frames(30);  // half way up
    EXPECT_NEAR(title->GetColor().b, 0.5f, 0.05f);
    // 62 frames in all, two past the turn at 60, so the direction has flipped while the colour is
    // still close to the end. The next 60 frames pass the second turn at 120 in the same way.
    Frames(32);  // turned at the end colour
    EXPECT_FALSE(memo->m_bDir);
    EXPECT_GT(title->GetColor().b, 0.95f);
    Frames(60);  // and back
    EXPECT_GT(title->GetColor().r, 0.95f);
    EXPECT_TRUE(memo->m_bDir);
}

TEST_F(NoticeWindowsTest, ReviewBackKeyIsCancelAndTheQuestionIsNotAskedAgain) {
    GameObject* base = Caller();
    m_Global->SetQuitObject(base, true);
    GameObject* obj =
        WindowObject("ReviewPanel", {{"msg_c_1", "OnGotoReview"}, {"msg_c_2", "OnButtonCancel"}});
    auto* page = obj->AddComponent<ReviewWindow>();
    page->showpos = {0.0f, 0.0f, -4.0f};
    Frames(1);
    EXPECT_FALSE(obj->ActiveSelf());
    EXPECT_EQ(obj->GetTransform().LocalPosition(), glm::vec3(0.0f, 0.0f, -4.0f));

    page->ShowPage();
    // If the second call stored the window as its own predecessor, cancelling would leave the back
    // key on the hidden window instead of on `base`.
    page->ShowPage();  // twice: one step of the back-key chain all the same
    EXPECT_TRUE(obj->ActiveSelf());
    EXPECT_EQ(obj->FindInHierarchy("msg_text", true)->GetComponent<UILabel>()->Text(),
              Str(eStrIndex::PleaseGameReview));
    EXPECT_EQ(Button(obj, "msg_c_1")->Text(), Str(eStrIndex::ButtonOK));
    EXPECT_EQ(Button(obj, "msg_c_2")->Text(), Str(eStrIndex::ButtonCancel));
    EXPECT_EQ(QuitObject(), obj);
    Button(obj, "msgback")->Click();  // swallowed
    EXPECT_TRUE(obj->ActiveSelf());

    m_Global->CallQuitObject();
    EXPECT_FALSE(obj->ActiveSelf());
    // Cancelling counts as an answer and is stored, just as going to the store is in the next
    // test.
    EXPECT_EQ(Prefs().GetInt("weiv", 0), 1);
    EXPECT_EQ(QuitObject(), base);
    // The window handles the key alone; the object below it in the chain gets no call.
    EXPECT_TRUE(Answers(base).empty());
}

TEST_F(NoticeWindowsTest, ReviewRewardOnlyAfterMoreThanThreeSecondsAwayAndOncePerOpening) {
    NullAppServices& app = App();
    app.SetInternetReachable(true);
    GameObject* pageObj =
        WindowObject("ReviewPanel", {{"msg_c_1", "OnGotoReview"}, {"msg_c_2", "OnButtonCancel"}});
    auto* page = pageObj->AddComponent<ReviewWindow>();
    GameObject* bonusObj = Notice("ReviewBonusPanel");
    auto* bonus = bonusObj->AddComponent<ReviewBonus>();
    Frames(1);
    EXPECT_FALSE(bonusObj->ActiveSelf());
    const int cash = UserInfo::Manager->Cash;
    const std::string store = "https://store.example.com/pusher";

    // Two seconds away are 120 frames and earn nothing; five seconds are 300 frames and earn one
    // crystal. The limit of three seconds lies between them.
    const struct {
        float secondsAway;
        int crystals;
    } cases[] = {{2.0f, 0}, {5.0f, 1}};
    // A running total, because the profile is kept from one case to the next.
    int expected = cash;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsAway);
        // A fresh flow for each case, while the windows, the profile and the preferences carry
        // over. mReview is set after Load, so the question comes up in the second case although
        // "weiv" is already 1.
        TitleReviewFlow flow;
        flow.Load();
        flow.mReview = 100;  // the content asks
        flow.Update(page);
        // mReview carries the state: 100 asks, 99 means the page is up, 2 that the store was
        // opened and 3 that the return was dealt with. At 3 a further resume pays nothing.
        EXPECT_EQ(flow.mReview, 99);
        EXPECT_TRUE(pageObj->ActiveSelf());
        flow.OnGotoReview(page, store);
        EXPECT_FALSE(pageObj->ActiveSelf());
        EXPECT_EQ(flow.mReview, 2);
        EXPECT_EQ(Prefs().GetInt("weiv", 0), 1);
        EXPECT_EQ(app.OpenedUrls().back(), store);
        Frames(static_cast<int>(c.secondsAway * 60.0f));
        flow.OnResume(bonus);
        expected += c.crystals;
        EXPECT_EQ(flow.mReview, 3);
        EXPECT_EQ(UserInfo::Manager->Cash, expected);
        EXPECT_EQ(bonusObj->ActiveSelf(), c.crystals > 0);
        flow.OnResume(bonus);  // once per opening
        EXPECT_EQ(UserInfo::Manager->Cash, expected);
        if (bonusObj->ActiveSelf()) {
            EXPECT_EQ(TextOf(bonusObj, "title"), Str(eStrIndex::ReviewBonus));
            EXPECT_EQ(TextOf(bonusObj, "msg1"), Str(eStrIndex::AddCrystal) + " 1");
            Button(bonusObj, "msg_ok")->Click();
            EXPECT_FALSE(bonusObj->ActiveSelf());
        }
    }
    // Only the longer absence paid, so the stored balance is one higher. The default of -1 would
    // show a balance that was never written.
    EXPECT_EQ(Prefs().GetInt("g", -1), cash + 1);
    EXPECT_EQ(app.OpenedUrls().size(), 2u);
}

TEST_F(NoticeWindowsTest, ReviewWithoutInternetOpensNothing) {
    NullAppServices& app = App();
    GameObject* pageObj = WindowObject("ReviewPanel", {{"msg_c_1", "OnGotoReview"}});
    auto* page = pageObj->AddComponent<ReviewWindow>();
    Frames(1);
    TitleReviewFlow flow;
    page->ShowPage();
    // No connection was set on these services. The page closes all the same, but neither the
    // flow's state nor "weiv" changes, so the question does not count as answered.
    flow.OnGotoReview(page, "https://store.example.com/pusher");
    EXPECT_FALSE(pageObj->ActiveSelf());
    EXPECT_TRUE(app.OpenedUrls().empty());
    EXPECT_EQ(flow.mReview, 0);
    EXPECT_EQ(Prefs().GetInt("weiv", 0), 0);
}

TEST_F(NoticeWindowsTest, LoadingPageShowsOneOfTheThirteenTipsAndRankingHidesItself) {
    GameObject* loadObj = Notice("LoadPanel");
    auto* load = loadObj->AddComponent<LoadWindow>();
    GameObject* rankObj = GameObject::Create("RankPanel");
    // Set before the first frame, in which the window moves to this position and hides itself.
    rankObj->AddComponent<RankWindow>()->showpos = {1.0f, 2.0f, 3.0f};
    Frames(1);
    EXPECT_FALSE(loadObj->ActiveSelf());
    EXPECT_FALSE(rankObj->ActiveSelf());
    EXPECT_EQ(rankObj->GetTransform().LocalPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
    std::set<int> seen;
    // With even draws the chance that some tip is still unseen after 200 is about 13 *
    // (12/13)^200, less than two in a million.
    for (int i = 0; i < 200; ++i) {
        load->GameStart();
        const int k = load->LastTip();
        ASSERT_GE(k, 0);
        ASSERT_LT(k, 13);
        seen.insert(k);
        // The tips lie in one block of the string table: tip 0 is string 138 and tip 12 is string
        // 150. Inserting a string before them shifts this number.
        EXPECT_EQ(TextOf(loadObj, "msg_tips"), Str(static_cast<eStrIndex>(138 + k)));
        EXPECT_FALSE(TextOf(loadObj, "msg_tips").empty());
    }
    EXPECT_EQ(seen.size(), 13u);
    EXPECT_TRUE(loadObj->ActiveSelf());
}

}  // namespace
