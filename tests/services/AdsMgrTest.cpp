// The ad manager on the local advertising layer: start-up, the video interval, rewarded
// callbacks and the banner.
#include "services/AdsMgr.h"

#include <gtest/gtest.h>

#include "platform/core/SceneManager.h"
#include "profile/ProfileFixture.h"

using namespace engine;

namespace {

// Drives the ad manager against a local ad service that records what it was asked to show. A test
// installs settings through StartWithGameId, calls the manager, then runs frames with UntilReady
// so that placements become ready and polling can notice. After that it reads the service's
// records: ads shown, banner state, listener and metadata. Time for the interstitial interval
// comes from the fixture's clock, which the test moves by hand.
class AdsMgrTest : public ProfileFixture {
protected:
    // The settings must be installed before Init, which decides from the game id whether to start
    // the service. The ASSERT leaves only this helper, not the calling test.
    void StartWithGameId(std::string id) {
        ProductSettings settings = ProductSettings::Defaults();
        settings.adGameId = std::move(id);
        ProductSettings::Install(settings);
        AdsMgr::Init();
        ASSERT_NE(AdsMgr::Manager, nullptr);
    }
    AdsMgr& Mgr() { return *AdsMgr::Manager; }
    // Enough frames for a placement to become ready and for a poll to see it.
    void UntilReady() { Frames(static_cast<int>(Ads().ReadyDelay() * 60.0) + 20); }
};

TEST_F(AdsMgrTest, EmptyGameIdLeavesTheServiceAlone) {
    StartWithGameId("");
    // The manager object is created even without an id; what is left out is initialising the
    // service, the consent records and the listener.
    EXPECT_EQ(Mgr().GetGameObject()->Name(), "AdsMgr");
    EXPECT_EQ(Mgr().GetGameObject()->GetScene(), &SceneManager::Get().PersistentScene());
    EXPECT_FALSE(Ads().IsInitialized());
    EXPECT_TRUE(Ads().MetaData().empty());
    EXPECT_EQ(Ads().Listener(), nullptr);
}

TEST_F(AdsMgrTest, StartsOnceWithConsentRecords) {
    StartWithGameId("1234567");
    AdsMgr* first = AdsMgr::Manager;
    // A second Init must keep the existing manager and not start the service again, hence the
    // count of 1 below.
    AdsMgr::Init();
    EXPECT_EQ(AdsMgr::Manager, first);
    EXPECT_TRUE(Ads().IsInitialized());
    EXPECT_EQ(Ads().InitializeCount(), 1);
    EXPECT_FALSE(Ads().TestMode());
    EXPECT_EQ(Ads().Listener(), first);
    // Asserted rather than expected, because the lines below index both records.
    ASSERT_EQ(Ads().MetaData().size(), 2u);
    EXPECT_EQ(Ads().MetaData()[0].name, "gdpr");
    EXPECT_EQ(Ads().MetaData()[0].entries.at("consent"), "false");
    EXPECT_EQ(Ads().MetaData()[1].name, "privacy");
    EXPECT_EQ(Ads().MetaData()[1].entries.at("consent"), "false");
}

TEST_F(AdsMgrTest, InterstitialAtMostEveryThreeMinutes) {
    StartWithGameId("1234567");
    // ShowVideo returns whether the request was accepted, not whether an ad is on screen.
    EXPECT_TRUE(Mgr().ShowVideo(false));
    EXPECT_TRUE(Ads().Shown().empty());  // waits for the placement
    UntilReady();
    ASSERT_EQ(Ads().Shown().size(), 1u);
    EXPECT_EQ(Ads().Shown()[0].placementId, "video");

    Clock().AdvanceSeconds(60);
    EXPECT_FALSE(Mgr().ShowVideo(false));
    // true gets past the interval that refused the call above, and also restarts it: the next free
    // moment becomes now plus three minutes.
    EXPECT_TRUE(Mgr().ShowVideo(true));
    EXPECT_EQ(Mgr().NotADTime, Clock().Now().AddMinutes(3));
    // At 179 s the call is still refused and one second later, at exactly 180 s, it is accepted,
    // so the limit itself counts as free.
    Clock().AdvanceSeconds(179);
    EXPECT_FALSE(Mgr().ShowVideo(false));
    Clock().AdvanceSeconds(1);
    EXPECT_TRUE(Mgr().ShowVideo(false));
    // Two waits, as two accepted videos are outstanding, the forced one and the last; with the
    // first that makes 3.
    UntilReady();
    UntilReady();
    EXPECT_EQ(Ads().Shown().size(), 3u);
}

TEST_F(AdsMgrTest, OnlyTheLatestRewardedCallbackHearsOnce) {
    StartWithGameId("1234567");
    int first = 0, second = 0;
    bool result = false;
    Mgr().ShowRewardedVideo([&](bool) { ++first; });
    Mgr().ShowRewardedVideo([&](bool watched) {
        ++second;
        result = watched;
    });
    // The second wait gives a stray or repeated callback time to show up in the counters.
    UntilReady();
    UntilReady();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(result);
    EXPECT_FALSE(Mgr().RewardedVideoFinished);
}

TEST_F(AdsMgrTest, SkippedRewardedVideoReportsFalse) {
    StartWithGameId("1234567");
    // Set before the video is shown, so that this showing ends as skipped.
    Ads().SetNextResult(ShowResult::Skipped);
    // An optional tells a callback that never came from one that reported false.
    std::optional<bool> result;
    Mgr().ShowRewardedVideo([&](bool watched) { result = watched; });
    UntilReady();
    ASSERT_TRUE(result);
    EXPECT_FALSE(*result);
    EXPECT_EQ(Ads().Shown().at(0).placementId, "rewardedVideo");
}

TEST_F(AdsMgrTest, BannerWaitsForItsPlacement) {
    StartWithGameId("1234567");
    Mgr().ShowBanner();
    UntilReady();
    EXPECT_FALSE(Ads().Banner().visible);  // nobody asked the banner to get ready

    Mgr().SetBannerPosition(BannerPosition::TopCenter);
    // This coroutine sets m_bBannerInit and shows the banner. One frame is enough, since the
    // earlier wait already made the placement ready, and the position chosen beforehand is
    // applied.
    Mgr().StartCoroutine(Mgr().ShowBannerWhenReady());
    Frames(1);
    EXPECT_TRUE(Mgr().m_bBannerInit);
    EXPECT_TRUE(Ads().Banner().visible);
    EXPECT_EQ(Ads().Banner().placementId, "banner");
    EXPECT_EQ(Ads().Banner().position, BannerPosition::TopCenter);

    Mgr().SetBannerPosition(BannerPosition::BottomRight);
    EXPECT_EQ(Ads().Banner().position, BannerPosition::BottomRight);
    Mgr().HideBanner();
    EXPECT_FALSE(Ads().Banner().visible);
    // Hiding twice must do no harm, and ShowBanner now works at once because the banner has been
    // initialised.
    Mgr().HideBanner();
    Mgr().ShowBanner();
    EXPECT_TRUE(Ads().Banner().visible);
}

TEST_F(AdsMgrTest, ReadinessAsksTheRightPlacement) {
    StartWithGameId("1234567");
    EXPECT_FALSE(Mgr().IsReadyVideo(true));
    UntilReady();
    EXPECT_TRUE(Mgr().IsReadyVideo(true));
    EXPECT_TRUE(Mgr().IsReadyVideo(false));
    // The flag means different things: here true skips the interval, while in IsReadyVideo it
    // selects the rewarded placement. Showing the interstitial therefore makes only the false
    // query fail.
    Mgr().ShowVideo(true);
    Frames(1);
    EXPECT_FALSE(Mgr().IsReadyVideo(false));  // showing
    EXPECT_TRUE(Mgr().IsReadyVideo(true));
}

TEST_F(AdsMgrTest, DestroyedManagerLeavesTheService) {
    StartWithGameId("1234567");
    Destroy(Mgr().GetGameObject());
    // The destruction is checked after a frame has run. Mgr() must not be used from here on, as it
    // dereferences the pointer that is now null.
    Frames(1);
    EXPECT_EQ(AdsMgr::Manager, nullptr);
    EXPECT_EQ(Ads().Listener(), nullptr);
}

}  // namespace
