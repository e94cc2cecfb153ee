// pusher-sim: plays K seeds for H game hours each, headless, several at a time, checks the
// game's invariants every game second, and writes an economy report.
#include <unistd.h>
#include <CLI/CLI.hpp>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <thread>

#include "Report.h"
#include "RunPool.h"

namespace fs = std::filesystem;

namespace {

// The game's executable beside this one (they are built into the same folder).
fs::path PusherBesideMe(const char* argv0) {
    std::error_code ec;
    // The link names the running binary itself, so the folder is right whatever directory the
    // command was started from. With ec passed, a failed read sets the error code instead of
    // throwing.
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        // Without a readable link, argv0 is resolved against the current directory.
        self = fs::absolute(argv0, ec);
    }
    return self.parent_path() / "pusher";
}

std::string MachineNote(int jobs) {
    std::ifstream load("/proc/loadavg");
    double one = 0.0;
    // The first number in the file is the one-minute average. If the file cannot be opened the
    // extraction fails and one keeps its 0.0, so the note is still written.
    load >> one;
    char text[160];
    std::snprintf(text, sizeof text,
                  "Machine: %u cores, %d used; load average %.1f when the report was written.",
                  std::thread::hardware_concurrency(), jobs, one);
    return text;
}

}  // namespace

// Exit codes: 1 when the report cannot be written, 2 when the game's executable is not found, 3
// when the report counts breaches, otherwise 0. Checks that differ and empty plots are only
// printed and leave the code alone.
int main(int argc, char** argv) {
    CLI::App app{"pusher-sim: the economy simulator (many seeds, many hours, one report)"};
    int seeds = 8;
    uint64_t firstSeed = 1;
    double hours = 1.0;
    std::string out = "report";
    std::string bot = "good";
    // hardware_concurrency may return 0 when the count is unknown; the default must stay within
    // the option's range, which starts at 1.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::string pusher;
    bool quiet = false;
    app.add_option("--seeds", seeds, "how many seeds to play")->check(CLI::Range(1, 10000));
    app.add_option("--first-seed", firstSeed, "the first seed; the others follow it");
    app.add_option("--hours", hours, "game hours per seed")->check(CLI::Range(0.001, 10000.0));
    app.add_option("--out", out, "the report folder");
    app.add_option("--bot", bot, "the player: good or casual")
        ->check(CLI::IsMember({"good", "casual"}));
    app.add_option("--jobs", jobs, "runs at a time (one core each; default: every core)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--pusher", pusher, "the game's executable (default: the one beside this)");
    app.add_flag("--quiet", quiet, "no progress bar");
    bool reportOnly = false;
    app.add_flag("--report-only", reportOnly,
                 "write the report again from the runs already in the report folder");
    // This macro returns from main itself on a bad option or after --help, so nothing below runs
    // then.
    CLI11_PARSE(app, argc, argv);

    sim::RunPlan plan;
    plan.pusher = pusher.empty() ? PusherBesideMe(argv[0]) : fs::path(pusher);
    // Tested before any run starts, and with --report-only as well.
    if (!fs::exists(plan.pusher)) {
        std::fprintf(stderr, "pusher-sim: the game is not at %s (--pusher PATH)\n",
                     plan.pusher.c_str());
        return 2;
    }
    std::error_code ec;
    plan.out = fs::absolute(out, ec);
    plan.hours = hours;
    plan.bot = bot;
    // More jobs than seeds would have nothing to play: 3 seeds with 16 jobs gives 3, and the
    // report names that number too.
    plan.jobs = std::min(jobs, seeds);
    plan.progress = !quiet;
    for (int i = 0; i < seeds; ++i) {
        plan.seeds.push_back(firstSeed + static_cast<uint64_t>(i));
    }
    std::fprintf(stderr, "pusher-sim: %d seeds x %g game hours, bot %s, %d at a time, into %s\n",
                 seeds, hours, bot.c_str(), plan.jobs, plan.out.c_str());

    double wall = 0.0;
    sim::RunPool pool(plan);
    std::vector<sim::RunData> runs;
    if (reportOnly) {
        runs = pool.Load();
        for (const auto& r : runs) {
            // Loaded runs bring only their own times, so the longest one stands for the whole:
            // runs of 40, 55 and 50 s give 55.
            wall = std::max(wall, r.wallSeconds);
        }
    } else {
        runs = pool.Run(wall);
    }

    sim::ReportInfo info;
    info.hours = hours;
    info.bot = bot;
    info.jobs = plan.jobs;
    info.wallSeconds = wall;
    info.machine = MachineNote(plan.jobs);
    // The runs are moved into the report here; from now on read them through report, not through
    // runs.
    sim::Report report(std::move(runs), info);
    std::string error;
    if (!report.Write(plan.out, error)) {
        std::fprintf(stderr, "pusher-sim: %s\n", error.c_str());
        return 1;
    }
    std::cout << report.SummaryText();
    int differ = 0;
    for (const sim::Check& c : report.Checks()) {
        if (c.differs) {
            std::cout << "differs: " << c.name << ": expected " << c.expected << ", measured "
                      << c.measured << (c.note.empty() ? "" : " (" + c.note + ")") << "\n";
            ++differ;
        }
    }
    int empty = 0;
    for (const sim::PlotFile& p : report.Plots()) {
        if (p.empty) {
            std::cout << "empty plot: " << p.name << "\n";
            ++empty;
        }
    }
    // Counted from the options, not from the runs returned: 8 seeds of 1.5 hours make 12. The rate
    // printed below falls back to 0 when wall is 0, which avoids a division by zero.
    const double gameHours = hours * seeds;
    std::printf(
        "pusher-sim: %.1f game hours in %.0f s of wall time (%.3f game h per wall s); "
        "%d checks differ, %d plots empty; report in %s\n",
        gameHours, wall, wall > 0 ? gameHours / wall : 0.0, differ, empty,
        (plan.out / "index.html").c_str());
    // A breached invariant fails the command, as a failed test would.
    return report.Breaches() > 0 ? 3 : 0;
}
