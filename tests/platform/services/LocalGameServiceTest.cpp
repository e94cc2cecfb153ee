// The local game service: sign-in kept in the store, answers in a later frame, progress and
// best scores.
#include "platform/services/LocalGameService.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class LocalGameServiceTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        PrefStore::Install(PrefStore::OpenInMemory());
        ProductSettings::Install(ProductSettings::Defaults());
        GameService::Install(std::make_unique<LocalGameService>());
        // This pointer is taken once. A test that installs another service must use
        // GameService::Get() afterwards, because Service() would still refer to the replaced one.
        m_Service = static_cast<LocalGameService*>(&GameService::Get());
    }
    void TearDown() override {
        // The engine goes first, then the service, and the settings and the store last, so the
        // service is gone before the things it works with.
        EngineFixture::TearDown();
        GameService::Install(nullptr);
        ProductSettings::Install(std::nullopt);
        PrefStore::Install(nullptr);
    }
    LocalGameService& Service() { return *m_Service; }
    static std::string Id(const char* name) { return ProductSettings::Get().AchievementId(name); }
    // Runs the request and returns its answer once it came.
    template <class F>
    std::optional<bool> Answer(F&& request) {
        // Empty means that no answer came, which differs from an answer of false. The callback
        // refers to this local, so it has to run within the single frame below.
        std::optional<bool> answer;
        request([&answer](bool ok) { answer = ok; });
        // Tests whether a value is present, not whether it is true, so an early answer of false is
        // caught as well.
        EXPECT_FALSE(answer) << "answered inside the call";
        Frames(1);
        return answer;
    }

private:
    LocalGameService* m_Service = nullptr;
};

TEST_F(LocalGameServiceTest, SignInIsRememberedInTheStore) {
    EXPECT_FALSE(Service().IsSignedIn());
    EXPECT_EQ(Answer([&](auto cb) { Service().Authenticate(cb); }), true);
    EXPECT_TRUE(Service().IsSignedIn());
    // A new service object over the same store: the sign-in can only come from what the first one
    // saved.
    GameService::Install(std::make_unique<LocalGameService>());
    EXPECT_TRUE(GameService::Get().IsSignedIn());
    GameService::Get().SignOut();
    EXPECT_FALSE(GameService::Get().IsSignedIn());
}

TEST_F(LocalGameServiceTest, ReportsNeedSignInAndAKnownId) {
    const std::string first = Id("Achieve1Id");
    EXPECT_EQ(Answer([&](auto cb) { Service().ReportProgress(first, 100, cb); }), false);
    // A null callback is accepted, and the sign-in still takes effect.
    Service().Authenticate(nullptr);
    EXPECT_EQ(Answer([&](auto cb) { Service().ReportProgress("nope", 100, cb); }), false);
    EXPECT_EQ(Answer([&](auto cb) { Service().ReportProgress(first, 40, cb); }), true);
    // A lower value is answered with true although it changes nothing; 40 stays.
    EXPECT_EQ(Answer([&](auto cb) { Service().ReportProgress(first, 10, cb); }), true);
    const auto list = Service().Achievements();
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0].id, first);
    EXPECT_DOUBLE_EQ(list[0].progress, 40.0);  // never goes down
    EXPECT_FALSE(list[0].completed);
    // 250 is cut to 100 and completes the achievement. No frame runs before the checks, so the
    // progress is stored inside the call and just the answer waits.
    Service().ReportProgress(first, 250, nullptr);
    EXPECT_TRUE(Service().Achievements()[0].completed);
    EXPECT_DOUBLE_EQ(Service().Achievements()[0].progress, 100.0);
}

TEST_F(LocalGameServiceTest, LeaderboardKeepsTheBest) {
    const std::string board = ProductSettings::Get().leaderboardId;
    EXPECT_EQ(Answer([&](auto cb) { Service().ReportScore(5000, board, cb); }), false);
    Service().Authenticate(nullptr);
    EXPECT_EQ(Answer([&](auto cb) { Service().ReportScore(12034, board, cb); }), true);
    // Lower than 12034, so the best score stays. The 5000 sent before sign-in was refused.
    Service().ReportScore(9000, board, nullptr);
    EXPECT_EQ(Service().BestScore(board), 12034);
    // 2 to the power 40 is 1099511627776, far beyond 32 bits, so a score squeezed through an int
    // anywhere would show here.
    Service().ReportScore(int64_t{1} << 40, board, nullptr);
    EXPECT_EQ(Service().BestScore(board), int64_t{1} << 40);
    Service().ShowAchievementsUI();
    EXPECT_EQ(Service().AchievementsShown(), 1);
}

TEST_F(LocalGameServiceTest, AnswersComeInOrderAndAreDroppedAtShutdown) {
    std::vector<int> order;
    Service().Authenticate([&](bool) { order.push_back(1); });
    // The callbacks ignore their result, so this test is about order and delivery, whatever the
    // answer is.
    Service().ReportScore(1, "board", [&](bool) { order.push_back(2); });
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    bool ran = false;
    Service().ReportScore(2, "board", [&](bool) { ran = true; });
    EngineFixture::TearDown();  // the engine goes before the answer's frame
    EXPECT_FALSE(ran);
    // The engine is started again so that the fixture's own TearDown has one to stop, and so that
    // two fresh frames can show the old answer did not survive the restart.
    EngineFixture::SetUp();
    Frames(2);
    EXPECT_FALSE(ran);
}

}  // namespace
