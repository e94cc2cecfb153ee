#pragma once
// The game service of a build without a platform account: a local player who signs in at
// once, achievements and best scores kept in the preference store under the engine's own keys
// "gs.signed_in", "gs.achievement.<id>" (float, percent) and "gs.leaderboard.<id>" (decimal
// text). The achievement ids it knows are the product settings' ones. Same contract as
// GameService; main thread only.
#include "platform/services/DeferredCalls.h"
#include "platform/services/GameService.h"

namespace engine {

class LocalGameService : public GameService {
public:
    bool IsSignedIn() const override;
    void Authenticate(ResultCallback done) override;
    void SignOut() override;
    void ReportProgress(std::string_view achievementId, double progress,
                        ResultCallback done) override;
    void ReportScore(int64_t score, std::string_view leaderboardId, ResultCallback done) override;
    void ShowAchievementsUI() override { ++m_AchievementsShown; }
    std::vector<AchievementState> Achievements() const override;
    void Pump() override { m_Calls.RunDue(); }
    void DropPending() override { m_Calls.Clear(); }

    // The best score posted to a leaderboard; 0 when none.
    int64_t BestScore(std::string_view leaderboardId) const;
    int AchievementsShown() const { return m_AchievementsShown; }
    // Tests: an unavailable service refuses sign-in and every report.
    void SetAvailable(bool available) { m_Available = available; }

private:
    void Answer(ResultCallback done, bool success);

    DeferredCalls m_Calls;
    int m_AchievementsShown = 0;
    bool m_Available = true;
};

}  // namespace engine
