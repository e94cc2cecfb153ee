#pragma once
// Runs the simulated games: one `pusher` process per seed, at most `jobs` at a time (each is
// single-threaded, so one core each; processes, not threads, since the game keeps
// process-wide singletons). Each seed's play is followed by its offline probes: copies of its
// save started again as if the game had been closed for a while. Shows a progress bar on the
// terminal while it waits.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "RunData.h"

namespace sim {

struct RunPlan {
    std::filesystem::path pusher;  // the game's executable
    std::filesystem::path out;     // the report folder; runs go to out/runs/seed<N>/
    std::vector<uint64_t> seeds;
    double hours = 1.0;
    std::string bot = "good";
    int jobs = 1;
    std::vector<double> awayMinutes = {30.0, 120.0, 480.0, 1440.0};
    bool progress = true;
};

class RunPool {
public:
    explicit RunPool(RunPlan plan) : m_plan(std::move(plan)) {}
    // Runs every seed; the results in seed order. Wall time in total goes to wallSeconds.
    std::vector<RunData> Run(double& wallSeconds);

    // The folder of one seed's run.
    std::filesystem::path RunFolder(uint64_t seed) const;
    // Reads back what the runs of an earlier Run left in their folders.
    std::vector<RunData> Load() const;

private:
    RunPlan m_plan;
};

// The coins a probe's start-up counted as regenerated while away, from its state dump (the
// title scene's or the game scene's); throws on a dump with neither.
int OfflineCoinsAtStart(const nlohmann::json& start);

// The last game second a series file has reached (0 when none).
double LastSecondOf(const std::filesystem::path& series);

}  // namespace sim
