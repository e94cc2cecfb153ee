// The notice scene as shipped: its windows found where the controller looks for them, the
// offline-coin memo and the server bonus coming up, and the review question answered with the
// back key or with OK and a trip to the store page.
#include <gtest/gtest.h>

#include "definitions/GlobalData.h"
#include "platform/app/AppServices.h"
#include "platform/services/HttpClient.h"
#include "profile/ProfileDates.h"
#include "scenes/GameSceneFixture.h"
#include "scenes/SceneNotice.h"
#include "ui/ReviewWindow.h"

using namespace engine;

namespace {

// SetUp only prepares services and saved values; each test loads SceneNotice itself, so everything
// is in place before the scene's scripts start.
class SceneNoticeTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        auto hands = std::make_unique<TestHands>();
        m_Hands = hands.get();
        GetEngine().SetInput(std::move(hands));
        SceneLoader::InstallAsSceneBuilder();
        auto app = std::make_unique<NullAppServices>();
        // The raw pointer is taken before Install receives the ownership. It serves the test until
        // TearDown installs nullptr, and must not be used after that.
        m_App = app.get();
        m_App->SetInternetReachable(true);
        AppServices::Install(std::move(app));
        auto http = std::make_unique<NullHttpClient>();
        m_Http = http.get();
        // A URL containing create.php is answered with 8128, which the first test later finds
        // stored under "uidx"; other requests get "1".
        m_Http->SetAnswer([](const std::string& url) {
            const bool registering = url.find("create.php") != std::string::npos;
            return HttpResponse{true, 200, registering ? "8128" : "1", {}};
        });
        HttpClient::Install(std::move(http));
        ProductSettings s = ProductSettings::Defaults();
        s.serverBaseUrl = "https://checkin.example.com";
        s.storePageUrl = "https://store.example.com/pusher";
        ProductSettings::Install(s);
        // A level-2 player back after 2 3/4 hours.
        Prefs().SetInt("l", 2);
        Prefs().SetInt("c", 100);
        Prefs().SetInt("g", 5);
        // Counted back from StartTime(), so the time away is 165 minutes whatever that start is.
        // The expected 133 coins are the 100 stored above plus 33, which is 165 / 5.
        Prefs().SetString("et", ProfileDates::Format(StartTime().AddMinutes(-165)));
    }
    // The services and the scene builder are shared by the whole process, so they are taken out
    // again before the next test installs its own.
    void TearDown() override {
        SceneManager::Get().SetSceneBuilder({});
        HttpClient::Install(nullptr);
        AppServices::Install(nullptr);
        ProfileFixture::TearDown();
    }
    // The last argument lets the search reach inactive objects: the tests call ActiveSelf on the
    // result for panels they expect to be hidden.
    static GameObject* Find(const char* name) {
        return SceneManager::Get().ActiveScene().FindByPath(
            std::string("/UICamera/PanelManager/") + name, true);
    }
    static bool CloseButtonUp(const char* window) {
        GameObject* ok = Find(window)->FindInHierarchy("msg_ok", true);
        return Find(window)->ActiveInHierarchy() && ok->ActiveSelf();
    }

    TestHands* m_Hands = nullptr;
    NullAppServices* m_App = nullptr;
    NullHttpClient* m_Http = nullptr;
};

TEST_F(SceneNoticeTest, GreetsWithTheMemoAndTheBonusAndTheBackKeyDeclinesTheReview) {
    ASSERT_TRUE(SceneManager::Get().LoadSceneNow("SceneNotice"));
    // 90 frames are 1.5 s of play, within which the memo and the bonus must both have shown their
    // close buttons.
    Frames(90);
    UserInfo* user = UserInfo::Manager;
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->CoinNum, 133);
    EXPECT_TRUE(CloseButtonUp("MemoPanel"));
    EXPECT_TRUE(CloseButtonUp("BonusPanel"));
    EXPECT_EQ(user->Cash, 6);
    EXPECT_EQ(Prefs().GetString("uidx"), "8128");
    // Exactly one request went out, and the stored 8128 shows that it was the registration.
    ASSERT_EQ(m_Http->Requests().size(), 1u);
    EXPECT_FALSE(Find("LoadPanel")->ActiveSelf());
    EXPECT_FALSE(Find("RankPanel")->ActiveSelf());
    EXPECT_FALSE(Find("ReviewBonusPanel")->ActiveSelf());

    // Never asked before: the question is up and holds the back key.
    EXPECT_TRUE(Find("ReviewPanel")->ActiveSelf());
    m_Hands->back = true;
    Frames(1);
    EXPECT_FALSE(Find("ReviewPanel")->ActiveSelf());
    EXPECT_EQ(Prefs().GetInt("weiv", 0), 1);
    EXPECT_EQ(GlobalData::Manager->QuitObject.Get()->Name(), "SceneNotice");
    EXPECT_TRUE(m_App->OpenedUrls().empty());
}

TEST_F(SceneNoticeTest, OkOpensTheStorePageAndALongStayAwayEarnsTheReward) {
    ASSERT_TRUE(SceneManager::Get().LoadSceneNow("SceneNotice"));
    Frames(90);
    // Read after the first 90 frames, so the server bonus is already counted and the later
    // difference of 1 is the review reward alone.
    const int cash = UserInfo::Manager->Cash;
    ASSERT_TRUE(Find("ReviewPanel")->ActiveSelf());
    // msg_c_1 is looked up inside ReviewPanel because other windows may use the same name. Click()
    // runs the control directly, without the pointer.
    Find("ReviewPanel")->FindInHierarchy("msg_c_1", true)->GetComponent<UIControl>()->Click();
    EXPECT_FALSE(Find("ReviewPanel")->ActiveSelf());
    ASSERT_EQ(m_App->OpenedUrls().size(), 1u);
    EXPECT_EQ(m_App->OpenedUrls()[0], "https://store.example.com/pusher");
    // TestHands clears the flag after one poll, so the scene gets a single pause, then 300 frames
    // (5 s) away, then a single resume.
    m_Hands->pause = true;
    Frames(1);
    Frames(5 * 60);
    m_Hands->resume = true;
    Frames(2);
    EXPECT_TRUE(Find("ReviewBonusPanel")->ActiveSelf());
    EXPECT_EQ(UserInfo::Manager->Cash, cash + 1);
}

}  // namespace
