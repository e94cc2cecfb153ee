#pragma once
// The analytics service: the standard game-start and level events, and custom events with a
// table of named parameters. Sending never reports back and never fails the caller: a sink
// that cannot write says so on stderr (once) and drops the event.
//
// By default events go to JsonLinesAnalyticsSink in the folder of the installed preference
// store (the player's data folder), as `analytics.jsonl`; with an in-memory store (tests,
// runs without a data folder) they go nowhere. Install() replaces the sink.
// Threading: main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/time/DateTime.h"

namespace engine {

using AnalyticsValue = std::variant<int64_t, double, bool, std::string>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    // A standard event of the service (its name and parameters are the service's), or the
    // game's own.
    bool standard = false;
    AnalyticsParams params;
    DateTime time;  // local time it was sent
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Write(const AnalyticsEvent& event) = 0;
};

class Analytics {
public:
    Analytics() = delete;

    // Standard events: "game_start"; "level_start", "level_fail" and "level_complete" with
    // the parameter "level_index".
    static void GameStart();
    static void LevelStart(int level);
    static void LevelFail(int level);
    static void LevelComplete(int level);
    static void CustomEvent(std::string name, AnalyticsParams params);

    // nullptr goes back to the default sink.
    static void Install(std::unique_ptr<AnalyticsSink> sink);

private:
    static void Send(std::string name, bool standard, AnalyticsParams params);
};

}  // namespace engine
