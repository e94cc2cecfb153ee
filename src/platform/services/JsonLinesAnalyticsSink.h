#pragma once
// Appends each event as one line of JSON to a file:
//   {"time":"2024-05-01T10:00:00.0000000","event":"jackpot","standard":false,
//    "params":{"level":3}}
// Text is escaped by the JSON writer; invalid UTF-8 is replaced, never written raw. The file
// is opened for each event, so nothing is held open and a line is complete once Write
// returns. A write that fails (missing folder, full disk) is reported on stderr the first
// time only; the event is dropped. Main thread only.
#include <filesystem>

#include "platform/services/Analytics.h"

namespace engine {

class JsonLinesAnalyticsSink : public AnalyticsSink {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit JsonLinesAnalyticsSink(std::filesystem::path file) : m_File(std::move(file)) {}
    void Write(const AnalyticsEvent& event) override;

    const std::filesystem::path& File() const { return m_File; }
    bool HasFailed() const { return m_Failed; }

    // The line Write appends, without its newline.
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    std::filesystem::path m_File;
    bool m_Failed = false;
};

}  // namespace engine
