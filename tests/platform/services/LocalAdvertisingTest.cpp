// The local advertising layer: readiness over real time, recorded shows, listener calls in a
// later frame.
#include "platform/services/LocalAdvertising.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Writes each call down as one line of text, so a test compares order and arguments in one go. The
// result is logged as its enum number; Failed reads as 0.
struct Recorder : AdvertisingListener {
    std::vector<std::string> log;
    void OnAdsReady(const std::string& id) override { log.push_back("ready " + id); }
    void OnAdsError(const std::string& message) override { log.push_back("error " + message); }
    void OnAdsStart(const std::string& id) override { log.push_back("start " + id); }
    void OnAdsFinish(const std::string& id, ShowResult result) override {
        log.push_back("finish " + id + " " + std::to_string(static_cast<int>(result)));
    }
};

class LocalAdvertisingTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ads.SetListener(&listener);
        ads.SetReadyDelay(0.1);
    }
    // Runs the engine frame before Pump, so that Pump sees the time that frame added.
    void Pumped(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            ads.Pump();
        }
    }
    LocalAdvertising ads;
    Recorder listener;
};

TEST_F(LocalAdvertisingTest, NothingBeforeInitialisation) {
    EXPECT_FALSE(ads.IsReady("video"));
    ads.Show("video");
    ads.ShowBanner("banner");
    // Even the errors are held back: nothing may reach the listener from inside Show or
    // ShowBanner.
    EXPECT_TRUE(listener.log.empty());  // answered later
    Pumped(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"error placement 'video' is not ready",
                                                      "error banner 'banner' is not ready"}));
    EXPECT_TRUE(ads.Shown().empty());
    EXPECT_FALSE(ads.Banner().visible);
}

TEST_F(LocalAdvertisingTest, ShowStartsAndFinishesInTheNextFrame) {
    ads.Initialize("id", false);
    EXPECT_FALSE(ads.IsReady("video"));
    // Seven frames are 7/60 = 0.117 s. Six would be 0.1 s on paper and could miss the delay by
    // rounding.
    Pumped(7);  // 0.1 s of 1/60 s frames
    ASSERT_TRUE(ads.IsReady("video"));
    EXPECT_EQ(listener.log, (std::vector<std::string>{"ready video"}));
    listener.log.clear();

    ads.SetNextResult(ShowResult::Failed);
    ads.Show("video");
    // Show uses up the readiness at once and records the show at once; just the listener calls
    // wait for the next frame.
    EXPECT_FALSE(ads.IsReady("video"));
    ASSERT_EQ(ads.Shown().size(), 1u);
    Pumped(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"start video", "finish video 0"}));
    EXPECT_FALSE(ads.IsReady("video"));  // ready again only after the delay
    Pumped(7);
    EXPECT_TRUE(ads.IsReady("video"));
}

TEST_F(LocalAdvertisingTest, ReplacedListenerIsNotCalled) {
    ads.Initialize("id", false);
    // The result is not needed. Neither Initialize nor the set-up names a placement, so this is
    // the first mention of "video" before the wait.
    ads.IsReady("video");
    Pumped(7);
    ads.Show("video");
    // The show's calls are already pending here. They must go to whoever is listening when they
    // are delivered, so the old listener keeps just its earlier "ready" line.
    ads.SetListener(nullptr);
    Pumped(1);
    EXPECT_EQ(listener.log, (std::vector<std::string>{"ready video"}));
}

}  // namespace
