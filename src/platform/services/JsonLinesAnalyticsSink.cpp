/*
 * Appends each analytics event to a file as one line of JSON, opening and closing the file for
 * every event.
 */
#include "platform/services/JsonLinesAnalyticsSink.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

std::string JsonLinesAnalyticsSink::ToJsonLine(const AnalyticsEvent& event) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& entry : event.params) {
        // Not a structured binding: the browser toolchain cannot capture those.
        const auto& key = entry.first;
        // A repeated parameter name keeps its first position but takes the last value.
        std::visit([&params, &key](const auto& v) { params[key] = v; }, entry.second);
    }
    nlohmann::ordered_json line;
    line["time"] = event.time.ToIsoString();
    line["event"] = event.name;
    line["standard"] = event.standard;
    line["params"] = std::move(params);
    // Indent -1 keeps the object on one line, and invalid UTF-8 is replaced instead of throwing.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void JsonLinesAnalyticsSink::Write(const AnalyticsEvent& event) {
    const std::string text = ToJsonLine(event) + "\n";
    std::ofstream out(m_File, std::ios::binary | std::ios::app);
    if (out) {
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
    }
    // Only the message is limited to once per sink; later events still try the file.
    if (!out && !m_Failed) {
        m_Failed = true;
        std::fprintf(stderr, "analytics: cannot write to %s; events are dropped\n", m_File.c_str());
    }
}

}  // namespace engine
