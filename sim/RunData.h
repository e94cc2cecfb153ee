#pragma once
// What one simulated run left behind, read back: its per-second series (one row per game
// second, columns by name), its play events, how it ended, and its offline-regeneration
// probes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Event {
    double time = 0.0;
    std::string kind;
    int a = 0;
    int b = 0;
    double x = 0.0;
    double y = 0.0;
};

// One offline probe: the game closed for `minutes`, then started again.
struct OfflineProbe {
    double minutes = 0.0;
    int coinsBefore = 0;
    int regenerated = 0;  // as the game counted it at start-up
    int expected = 0;     // from the rule: one coin per five minutes, up to the cap
};

struct RunData {
    uint64_t seed = 0;
    std::vector<std::string> columns;
    std::vector<std::vector<double>> rows;
    std::vector<Event> events;
    int exitCode = 0;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;  // the play's own processor time (user and system)
    std::string breach;       // empty: none
    std::string summary;      // the game's own end-of-run lines
    std::vector<OfflineProbe> offline;

    // The column's index, or -1.
    int Column(const std::string& name) const;
    // The column's value in a row (0 when the column is missing).
    double At(const std::vector<double>& row, const std::string& name) const;
    // The column sampled every `step` seconds (the last row at or before each sample), up to
    // `until` or the run's last row, whichever comes first.
    std::vector<double> Sampled(const std::string& name, double step, double until) const;
    // The column at game second t (the last row at or before it).
    double ValueAt(const std::string& name, double t) const;
    // The game second of the last row.
    double EndTime() const { return rows.empty() ? 0.0 : rows.back()[0]; }
    double Last(const std::string& name) const;
    double First(const std::string& name) const;
};

// Reads the series file and its events file (FILE and FILE.events.csv); false with a message
// when the series cannot be read.
bool ReadTrace(const std::filesystem::path& series, RunData& run, std::string& error);

}  // namespace sim
