/*
 * Keeps the sign-in, achievement progress and best scores in PrefStore and caches none of them, so
 * each query reads the store afresh. Authenticate and the two reports do their work at once, but
 * the outcome goes through Answer into a queue that Pump empties; a caller therefore never gets
 * its callback from inside its own request.
 */
#include "platform/services/LocalGameService.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/services/ProductSettings.h"
#include "platform/storage/PrefStore.h"

namespace engine {
namespace {

constexpr const char* kSignedInKey = "gs.signed_in";

std::string AchievementKey(std::string_view id) {
    return "gs.achievement." + std::string(id);
}

std::string LeaderboardKey(std::string_view id) {
    return "gs.leaderboard." + std::string(id);
}

// Compares with the service ids, the map's values, not its names: with the default settings
// "pusher.combo_50" is known and "Achieve3Id" is not. An empty id is refused even if the settings
// hold one.
bool IsKnownAchievement(std::string_view id) {
    if (id.empty()) {
        return false;
    }
    for (const auto& [name, known] : ProductSettings::Get().achievementIds) {
        if (known == id) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool LocalGameService::IsSignedIn() const {
    return PrefStore::Get().GetInt(kSignedInKey) == 1;
}

// While the service is unavailable the stored flag is left as it was, so an earlier sign-in still
// counts for IsSignedIn.
void LocalGameService::Authenticate(ResultCallback done) {
    if (m_Available) {
        PrefStore::Get().SetInt(kSignedInKey, 1);
    }
    Answer(std::move(done), m_Available);
}

void LocalGameService::SignOut() {
    PrefStore::Get().SetInt(kSignedInKey, 0);
}

void LocalGameService::ReportProgress(std::string_view achievementId, double progress,
                                      ResultCallback done) {
    // The finite test matters for NaN, which would pass through the clamp, lose the comparison
    // below and still be answered as a success.
    const bool ok =
        m_Available && IsSignedIn() && IsKnownAchievement(achievementId) && std::isfinite(progress);
    if (ok) {
        PrefStore& prefs = PrefStore::Get();
        const std::string key = AchievementKey(achievementId);
        const float stored = prefs.GetFloat(key);
        const float next = static_cast<float>(std::clamp(progress, 0.0, 100.0));
        // Progress only rises: 40 reported after 60 succeeds but leaves 60, and 150 is stored as
        // 100.
        if (next > stored) {
            prefs.SetFloat(key, next);
        }
    }
    Answer(std::move(done), ok);
}

void LocalGameService::ReportScore(int64_t score, std::string_view leaderboardId,
                                   ResultCallback done) {
    const bool ok = m_Available && IsSignedIn() && !leaderboardId.empty();
    // BestScore gives 0 for an empty board, so a score of 0 or less is answered as a success but
    // never stored.
    if (ok && score > BestScore(leaderboardId)) {
        PrefStore::Get().SetString(LeaderboardKey(leaderboardId), std::to_string(score));
    }
    Answer(std::move(done), ok);
}

std::vector<AchievementState> LocalGameService::Achievements() const {
    std::vector<AchievementState> list;
    for (const auto& [name, id] : ProductSettings::Get().achievementIds) {
        AchievementState state;
        state.id = id;
        state.progress = PrefStore::Get().GetFloat(AchievementKey(id));
        state.completed = state.progress >= 100.0;
        list.push_back(std::move(state));
    }
    return list;
}

int64_t LocalGameService::BestScore(std::string_view leaderboardId) const {
    const std::string text = PrefStore::Get().GetString(LeaderboardKey(leaderboardId));
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits: "120" gives 120, while "120x", an empty text or
    // an overflowing value gives 0.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

void LocalGameService::Answer(ResultCallback done, bool success) {
    if (done) {
        m_Calls.Post([done = std::move(done), success] { done(success); });
    }
}

}  // namespace engine
