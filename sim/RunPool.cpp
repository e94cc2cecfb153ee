/*
 * Plays one game process per seed, then restarts copies of its save for each away time, and
 * gathers what the processes leave into RunData. Run is a polling loop on one thread: it launches
 * jobs into free slots, reaps ended children with wait4 and hands each to finishStep, which reads
 * the files and moves the job to its next step. Each seed has its own folder and each probe a
 * subfolder in it, so the files of one step stay apart from those of the others. Load rebuilds
 * results from these folders without starting the game, with run.json carrying the exit code and
 * times.
 */
#include "RunPool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

extern char** environ;

namespace sim {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Gives up to ten significant digits without trailing zeros, so 30.0 becomes "30". The text names
// the away folders as well as filling arguments, so launch, ReadProbe and Load must all format
// minutes through it to arrive at the same path.
std::string Number(double v) {
    std::ostringstream out;
    out.precision(10);
    out << v;
    return out.str();
}

// Starts a process with stdout and stderr going to files; -1 when it cannot start.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& outFile,
            const fs::path& errFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The files are opened in the child as descriptors 1 and 2, so the parent's own output is
    // untouched. O_TRUNC discards what an earlier process wrote there.
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    std::vector<char*> argv;
    for (const auto& a : args) {
        // The pointers borrow from args, which outlives the call. The list must end with a null
        // pointer, added below.
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn does not search PATH, so args[0] has to be a path to the executable. It returns
    // its error number directly.
    const int err = posix_spawn(&pid, args[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return err == 0 ? pid : -1;
}

// A file that cannot be opened gives an empty string. For the JSON readers that becomes a parse
// exception, which they catch; for the summary it is just empty text.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One seed's work: the play, then one probe per away time.
struct Job {
    uint64_t seed = 0;
    fs::path folder;
    size_t step = 0;  // 0: the play; 1..: the probes
    // -1 while no process runs for this job. The scheduling loop relies on it to tell waiting jobs
    // from running ones.
    pid_t pid = -1;
    Clock::time_point started;
    RunData data;
    // Set after the last step, a play with a non-zero exit code, or a failed launch; the job is
    // not launched again after that.
    bool done = false;
};

// The offline cap the save's figures give: 300, 5 per normal and 30 per boss figure of the
// seventh monster.
int OfflineCap(const nlohmann::json& profile) {
    const auto& figures = profile.value("figures", nlohmann::json::array());
    const auto& bosses = profile.value("boss_figures", nlohmann::json::array());
    // Index 7 needs at least eight entries; a shorter or absent array counts as 0. With 4 normal
    // and 2 boss figures the cap is 300 + 20 + 60 = 380.
    const int normal = figures.size() > 7 ? figures[7].get<int>() : 0;
    const int boss = bosses.size() > 7 ? bosses[7].get<int>() : 0;
    return 300 + 5 * normal + 30 * boss;
}

// What the play left: its series and events, and whether and how it broke.
void ReadPlay(const fs::path& folder, int code, RunData& data) {
    std::string error;
    if (!ReadTrace(folder / "trace.csv", data, error)) {
        // An existing breach text is kept over the trace error. A breach file or a non-zero exit
        // code below then replaces either, as it says more about the cause.
        data.breach = data.breach.empty() ? error : data.breach;
    }
    data.summary = ReadAll(folder / "stdout.txt");
    const fs::path breach = folder / "trace.csv.breach.json";
    if (fs::exists(breach)) {
        try {
            data.breach = nlohmann::json::parse(ReadAll(breach)).value("breach", "?");
        } catch (const std::exception&) {
            data.breach = "see " + breach.string();
        }
    } else if (code != 0) {
        data.breach = "the run ended with exit code " + std::to_string(code) + " (see " +
                      (folder / "stderr.txt").string() + ")";
    }
}

void ReadProbe(const fs::path& folder, double minutes, RunData& data) {
    const fs::path away = folder / ("away" + Number(minutes));
    try {
        const auto before = nlohmann::json::parse(ReadAll(folder / "end.json"));
        const auto after = nlohmann::json::parse(ReadAll(away / "start.json"));
        const auto& p0 = before.at("field").at("profile");
        OfflineProbe probe;
        probe.minutes = minutes;
        probe.coinsBefore = p0.at("coins").get<int>();
        probe.regenerated = OfflineCoinsAtStart(after);
        const int cap = OfflineCap(p0);
        // Counts full five-minute spans only: 32 minutes gives 6.
        const int t = static_cast<int>(std::floor(minutes / 5.0));
        // A purse already at or above the cap gains nothing. Otherwise the gain stops at the cap:
        // 298 coins, a cap of 300 and 30 minutes give min(6, 2) = 2.
        probe.expected =
            probe.coinsBefore >= cap ? 0 : std::max(0, std::min(t, cap - probe.coinsBefore));
        data.offline.push_back(probe);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pusher-sim: seed %llu, offline probe of %g minutes: %s\n",
                     static_cast<unsigned long long>(data.seed), minutes, e.what());
    }
}

}  // namespace

// Works from the plan's seeds and away times, so these must match the earlier run's for its
// folders to be found.
std::vector<RunData> RunPool::Load() const {
    std::vector<RunData> out;
    for (uint64_t seed : m_plan.seeds) {
        const fs::path folder = RunFolder(seed);
        RunData data;
        data.seed = seed;
        int code = 0;
        try {
            const auto run = nlohmann::json::parse(ReadAll(folder / "run.json"));
            code = run.value("exit_code", 0);
            data.wallSeconds = run.value("wall_seconds", 0.0);
            data.cpuSeconds = run.value("cpu_seconds", 0.0);
        } catch (const std::exception&) {
            // An older run folder: no times.
        }
        data.exitCode = code;
        ReadPlay(folder, code, data);
        // Probes are read only for a play with exit code 0 and no breach. An away time without a
        // start.json is passed over silently.
        if (code == 0 && data.breach.empty()) {
            for (double minutes : m_plan.awayMinutes) {
                if (fs::exists(folder / ("away" + Number(minutes)) / "start.json")) {
                    ReadProbe(folder, minutes, data);
                }
            }
        }
        out.push_back(std::move(data));
    }
    return out;
}

int OfflineCoinsAtStart(const nlohmann::json& start) {
    // The game's scene has a field; the title scene, the first the game shows, only the profile.
    if (start.contains("field")) {
        return start.at("field").at("profile").at("offline_coins").get<int>();
    }
    return start.at("profile").at("regenerated_offline").get<int>();
}

// Reads at most the last 2048 bytes, so polling a growing series costs the same however long it
// gets. A line counts only once its newline is there, since the game may still be writing it.
double LastSecondOf(const fs::path& series) {
    std::ifstream in(series, std::ios::binary | std::ios::ate);
    if (!in) {
        return 0.0;
    }
    const std::streamoff size = in.tellg();
    const std::streamoff from = std::max<std::streamoff>(0, size - 2048);
    in.seekg(from);
    std::string tail(static_cast<size_t>(size - from), '\0');
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    // The last complete line.
    const size_t end = tail.rfind('\n');
    if (end == std::string::npos || end == 0) {
        return 0.0;
    }
    const size_t begin = tail.rfind('\n', end - 1);
    const std::string line = tail.substr(begin == std::string::npos ? 0 : begin + 1, end);
    try {
        // The time is the first cell. While only the header is written, its "t" is not a number
        // and the result is 0.
        return std::stod(line.substr(0, line.find(',')));
    } catch (const std::exception&) {
        return 0.0;
    }
}

fs::path RunPool::RunFolder(uint64_t seed) const {
    return m_plan.out / "runs" / ("seed" + std::to_string(seed));
}

std::vector<RunData> RunPool::Run(double& wallSeconds) {
    const auto start = Clock::now();
    const double seconds = m_plan.hours * 3600.0;
    std::vector<Job> jobs;
    for (uint64_t seed : m_plan.seeds) {
        Job job;
        job.seed = seed;
        job.folder = RunFolder(seed);
        job.data.seed = seed;
        std::error_code ec;
        // Clears the earlier run's files, so that an old trace, breach file or end state is not
        // taken for this run's.
        fs::remove_all(job.folder, ec);
        fs::create_directories(job.folder / "data", ec);
        jobs.push_back(std::move(job));
    }

    // Starts the process for the job's current step and records its pid. If the start fails, the
    // job is marked done, so the loop does not try it again; for the play the failure is also
    // stored as exit code 127.
    auto launch = [&](Job& job) {
        std::vector<std::string> args = {m_plan.pusher.string(), "--headless", "--seed",
                                         std::to_string(job.seed)};
        fs::path outFile, errFile;
        if (job.step == 0) {
            args.insert(args.end(), {"--autoplay", "--bot", m_plan.bot, "--seconds",
                                     Number(seconds), "--data-dir", (job.folder / "data").string(),
                                     "--trace", (job.folder / "trace.csv").string(), "--dump-state",
                                     (job.folder / "end.json").string()});
            outFile = job.folder / "stdout.txt";
            errFile = job.folder / "stderr.txt";
        } else {
            // Step 1 is the first away time, hence the minus one.
            const double minutes = m_plan.awayMinutes[job.step - 1];
            const fs::path away = job.folder / ("away" + Number(minutes));
            std::error_code ec;
            fs::remove_all(away, ec);
            fs::create_directories(away, ec);
            // Each probe starts from its own copy of the save, so one probe's start-up cannot
            // change what the next begins with.
            fs::copy(job.folder / "data", away / "data", fs::copy_options::recursive, ec);
            args.insert(args.end(),
                        {"--seconds", "0", "--away-minutes", Number(minutes), "--data-dir",
                         (away / "data").string(), "--dump-state", (away / "start.json").string()});
            outFile = away / "stdout.txt";
            errFile = away / "stderr.txt";
        }
        job.started = Clock::now();
        job.pid = Spawn(args, outFile, errFile);
        if (job.pid < 0) {
            std::fprintf(stderr, "pusher-sim: seed %llu: cannot start %s (output to %s)\n",
                         static_cast<unsigned long long>(job.seed), m_plan.pusher.c_str(),
                         outFile.c_str());
            if (job.step == 0) {
                job.data.exitCode = 127;
                job.data.breach = "the game could not be started";
            }
            job.done = true;
        }
    };

    // Handles one ended process: reads its files, then either moves the job to its next step or
    // marks it done. Clearing pid is what lets the loop launch the job again.
    auto finishStep = [&](Job& job, int status) {
        // A process killed by a signal has no exit code and gets 128 plus the signal number, as in
        // shells: signal 9 gives 137.
        const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        job.pid = -1;
        if (job.step == 0) {
            job.data.exitCode = code;
            job.data.wallSeconds =
                std::chrono::duration<double>(Clock::now() - job.started).count();
            ReadPlay(job.folder, code, job.data);
            {
                // Written for Load. cpuSeconds must already be set by the caller at this point.
                // The inner scope closes the file at once.
                std::ofstream run(job.folder / "run.json", std::ios::trunc);
                run << nlohmann::json{{"exit_code", code},
                                      {"wall_seconds", job.data.wallSeconds},
                                      {"cpu_seconds", job.data.cpuSeconds}}
                           .dump()
                    << "\n";
            }
            if (code != 0) {
                job.done = true;  // nothing sound to probe
                return;
            }
        } else {
            ReadProbe(job.folder, m_plan.awayMinutes[job.step - 1], job.data);
        }
        // With four away times the job goes through steps 0 to 4 and is done after step 4. With
        // none it is done right after the play.
        if (job.step < m_plan.awayMinutes.size()) {
            ++job.step;
        } else {
            job.done = true;
        }
    };

    size_t next = 0;
    int running = 0;
    // Set a minute back so that the first pass already draws, at either interval.
    auto lastDraw = Clock::now() - std::chrono::seconds(60);
    const bool tty = isatty(2) != 0;
    for (;;) {
        // Fill free slots: a job between its steps comes first, then new seeds.
        for (Job& job : jobs) {
            if (running >= m_plan.jobs) {
                break;
            }
            // A job past step 0 without a process is waiting for its next probe. Jobs still at
            // step 0 are left to the loop below, which starts them in seed order.
            if (!job.done && job.pid < 0 && (job.step > 0)) {
                launch(job);
                // A failed launch takes no slot.
                running += job.pid > 0 ? 1 : 0;
            }
        }
        while (running < m_plan.jobs && next < jobs.size()) {
            launch(jobs[next]);
            running += jobs[next].pid > 0 ? 1 : 0;
            ++next;
        }
        // With free slots, the loops above have already launched every waiting job, so nothing
        // running and no seed left means all are done. This needs m_plan.jobs to be at least 1.
        if (running == 0 && next >= jobs.size()) {
            break;
        }
        int status = 0;
        struct rusage usage {};
        // WNOHANG returns 0 at once when no child has ended, which keeps the progress display
        // going. wait4 also gives the ended child's own resource usage. The -1 accepts any child
        // of this process; one that matches no job is reaped and ignored.
        const pid_t pid = wait4(-1, &status, WNOHANG, &usage);
        if (pid > 0) {
            for (Job& job : jobs) {
                if (job.pid == pid) {
                    --running;
                    if (job.step == 0) {
                        // Only the play's processor time is kept, not the probes'. It has to be
                        // stored before finishStep, which writes it to run.json.
                        job.data.cpuSeconds =
                            static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                            1e-6 * static_cast<double>(usage.ru_utime.tv_usec +
                                                       usage.ru_stime.tv_usec);
                    }
                    finishStep(job, status);
                }
            }
            // Goes round again without sleeping, to refill the slot and collect other ended
            // children straight away.
            continue;
        }
        const auto now = Clock::now();
        // A terminal gets its line redrawn in place twice a second; a log file gets a new line
        // every 15 seconds.
        if (m_plan.progress && now - lastDraw >= std::chrono::milliseconds(tty ? 500 : 15000)) {
            lastDraw = now;
            double gameSeconds = 0.0;
            int finished = 0;
            for (const Job& job : jobs) {
                // A finished play counts with its full planned length, even if it stopped early. A
                // running one counts as far as its series has got.
                const bool played = job.step > 0 || job.done;
                finished += job.done ? 1 : 0;
                gameSeconds += played        ? seconds
                               : job.pid > 0 ? LastSecondOf(job.folder / "trace.csv")
                                             : 0.0;
            }
            const double wall = std::chrono::duration<double>(now - start).count();
            const double total = seconds * static_cast<double>(jobs.size());
            // Game hours per wall second. With 10 of 40 hours simulated in 100 seconds the rate is
            // 0.1, which leaves 30 / 0.1 = 300 seconds. The probes' time is not part of the
            // estimate.
            const double rate = wall > 0.0 ? gameSeconds / 3600.0 / wall : 0.0;
            const double left = rate > 0.0 ? (total - gameSeconds) / 3600.0 / rate : 0.0;
            const int width = 30;
            const int filled = static_cast<int>(width * gameSeconds / std::max(total, 1.0));
            std::string bar(static_cast<size_t>(std::clamp(filled, 0, width)), '#');
            bar.resize(width, '.');
            // The temporary string with the remaining time lives until the whole fprintf call
            // ends, so its c_str() stays valid there.
            std::fprintf(stderr, "%s[%s] %d/%zu runs done, %.3f game h per wall s, %s left  %s",
                         tty ? "\r" : "", bar.c_str(), finished, jobs.size(), rate,
                         left > 0.0
                             ? (std::to_string(static_cast<int>(left / 60.0)) + " min " +
                                std::to_string(static_cast<int>(std::fmod(left, 60.0))) + " s")
                                   .c_str()
                             : "?",
                         tty ? "" : "\n");
            std::fflush(stderr);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (m_plan.progress) {
        std::fprintf(stderr, "%s[%s] %zu/%zu runs done in %.0f s\n", tty ? "\r" : "",
                     std::string(30, '#').c_str(), jobs.size(), jobs.size(), wallSeconds);
    }
    std::vector<RunData> out;
    // jobs keeps the order of the seeds, whatever order the processes ended in.
    for (Job& job : jobs) {
        out.push_back(std::move(job.data));
    }
    return out;
}

}  // namespace sim
