#pragma once
// The platform game service: the local player's sign-in, achievements with progress, one or
// more leaderboards, and the achievements screen.
//
// What callers may rely on:
// - Every result callback runs on the main thread in a later frame than the request (never
//   inside the call), once, in request order, from the engine's services pump. Callbacks
//   still owed when the engine shuts down are dropped without running, so a callback that
//   touches an object must check that the object is still there.
// - A request the service cannot meet (not signed in, unknown id) answers false; nothing is
//   thrown and nothing else changes.
// - Get() gives the installed service, or the local one (LocalGameService) when none is.
// Threading: main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AchievementState {
    std::string id;
    double progress = 0.0;  // percent, 0 to 100
    bool completed = false;
};

class GameService {
public:
    using ResultCallback = std::function<void(bool success)>;

    virtual ~GameService() = default;

    static GameService& Get();
    // Replaces the service (nullptr: back to a fresh local one). Callbacks the old one still
    // owed are dropped.
    static void Install(std::unique_ptr<GameService> service);

    virtual bool IsSignedIn() const = 0;
    virtual void Authenticate(ResultCallback done) = 0;
    virtual void SignOut() = 0;

    // progress in percent; 100 or more completes the achievement. Progress never goes down.
    virtual void ReportProgress(std::string_view achievementId, double progress,
                                ResultCallback done) = 0;
    virtual void ReportScore(int64_t score, std::string_view leaderboardId,
                             ResultCallback done) = 0;
    // Opens the platform's achievements screen (the local service only counts the requests).
    virtual void ShowAchievementsUI() = 0;
    // The configured achievements with their progress, by achievement name.
    virtual std::vector<AchievementState> Achievements() const = 0;

    // Engine side: runs the callbacks that are due; drops them all.
    virtual void Pump() = 0;
    virtual void DropPending() = 0;
};

}  // namespace engine
