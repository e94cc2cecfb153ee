/*
 * Stamps each game event with the current time and hands it to a single sink. The public calls go
 * through Send, which takes the installed sink or else asks DefaultSink, so the choice is made
 * anew for each event.
 */
#include "platform/services/Analytics.h"

#include "platform/services/JsonLinesAnalyticsSink.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Clock.h"

namespace engine {
namespace {

std::unique_ptr<AnalyticsSink>& Installed() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}

// Follows the preference store: the data folder is wherever the store's file is.
AnalyticsSink* DefaultSink() {
    static std::unique_ptr<JsonLinesAnalyticsSink> sink;
    const PrefStore& prefs = PrefStore::Get();
    if (!prefs.IsPersistent()) {
        return nullptr;
    }
    const auto file = prefs.FilePath().parent_path() / JsonLinesAnalyticsSink::kFileName;
    // Rebuilt only when the path differs: after a change of preference store, events go to the new
    // folder, while an unchanged path keeps the same sink object and its state.
    if (!sink || sink->File() != file) {
        sink = std::make_unique<JsonLinesAnalyticsSink>(file);
    }
    return sink.get();
}

AnalyticsParams Level(int level) {
    // Braced as int64_t so the variant holds its integer alternative.
    return {{"level_index", int64_t{level}}};
}

}  // namespace

void Analytics::GameStart() {
    Send("game_start", true, {});
}

void Analytics::LevelStart(int level) {
    Send("level_start", true, Level(level));
}

void Analytics::LevelFail(int level) {
    Send("level_fail", true, Level(level));
}

void Analytics::LevelComplete(int level) {
    Send("level_complete", true, Level(level));
}

void Analytics::CustomEvent(std::string name, AnalyticsParams params) {
    Send(std::move(name), false, std::move(params));
}

void Analytics::Install(std::unique_ptr<AnalyticsSink> sink) {
    Installed() = std::move(sink);
}

void Analytics::Send(std::string name, bool standard, AnalyticsParams params) {
    AnalyticsSink* sink = Installed() ? Installed().get() : DefaultSink();
    if (!sink) {
        return;
    }
    AnalyticsEvent event{std::move(name), standard, std::move(params), Clock::Now()};
    sink->Write(event);
}

}  // namespace engine
