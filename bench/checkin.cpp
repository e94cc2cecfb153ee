// bench_checkin: pusher-server on one core against 64 concurrent loopback clients sending
// check-ins for players registered on an earlier day (one in ten asks again for a player it
// already checked in): first with a new connection per check-in, as the game connects, then
// on kept-alive connections. Prints the rate, the latency percentiles and whether every "1"
// answer is a check-in in the database.
//   bench_checkin [requests-per-client]   (default 600)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Each phase starts this many threads, and main gives each thread its own block of player ids.
// With 600 requests a client, a phase spans 64 * 600 = 38400 ids.
constexpr int kClients = 64;

// Written by a single client thread and read by main after the join, so it needs no lock. Each
// request adds one latency and raises exactly one of the three counters.
struct ClientResult {
    std::vector<double> latencyMs;
    long ones = 0;
    long zeros = 0;
    long errors = 0;
};

// Returns a connected socket that the caller must close, or -1 with nothing left open.
int Connect(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    // Sends a small request at once instead of holding it back to be merged with later data.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// One answer on a kept-alive connection: its body, and whether the server closes after it.
bool Exchange(int fd, const std::string& request, std::string& body, bool& closing) {
    // MSG_NOSIGNAL turns a write to a connection the server has closed into an error return; a
    // SIGPIPE would end the whole bench. A partial send counts as failure too.
    if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        return false;
    }
    std::string text;
    char buf[1024];
    // TCP may deliver the answer in pieces, so the text grows until the headers and then the whole
    // body are there. A close or an error before that fails the exchange.
    while (true) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) {
            return false;
        }
        text.append(buf, static_cast<size_t>(n));
        const size_t end = text.find("\r\n\r\n");
        if (end == std::string::npos) {
            continue;
        }
        // The name is matched in exactly this spelling, and a match past the blank line belongs to
        // the body, so it does not count.
        const size_t cl = text.find("Content-Length: ");
        if (cl == std::string::npos || cl > end) {
            return false;
        }
        // The header name with its colon and space is 16 characters; stoul stops at the line end
        // after the digits.
        const size_t length = std::stoul(text.substr(cl + 16));
        if (text.size() < end + 4 + length) {
            continue;
        }
        // "HTTP/1.1 " takes 9 characters, so the status code is at offsets 9 to 11.
        if (text.compare(9, 3, "200") != 0) {
            return false;
        }
        body = text.substr(end + 4, length);
        // find gives npos when the header is absent, which is larger than end, so closing becomes
        // false.
        closing = text.find("Connection: close") < end;
        return true;
    }
}

void RunClient(int port, int64_t firstId, int requests, bool keepAlive, ClientResult& out) {
    int fd = Connect(port);
    // next is the first id not yet used. In ten requests, 0 to 8 take firstId to firstId + 8 and
    // request 9 repeats firstId + 8, so 600 requests use 540 ids and stay inside the client's
    // block.
    int64_t next = firstId;
    for (int i = 0; i < requests; ++i) {
        // Every tenth request repeats the last player: the server must say "0".
        const int64_t id = (i % 10 == 9) ? next - 1 : next++;
        const std::string request = "GET /zorbavel/login.php?uid=" + std::to_string(id) +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\n" +
                                    (keepAlive ? "" : "Connection: close\r\n") + "\r\n";
        if (fd < 0) {
            fd = Connect(port);
        }
        std::string body;
        bool closing = false;
        // A connection opened above is already made when the clock starts, so the latency covers
        // request and answer. When the first try fails, the sample also holds the reconnect and
        // the second try.
        const auto t0 = Clock::now();
        bool ok = fd >= 0 && Exchange(fd, request, body, closing);
        if (!ok) {
            // The connection ended: one fresh try.
            if (fd >= 0) {
                ::close(fd);
            }
            fd = Connect(port);
            ok = fd >= 0 && Exchange(fd, request, body, closing);
        }
        out.latencyMs.push_back(
            std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!ok) {
            ++out.errors;
        } else if (body == "1") {
            ++out.ones;
        } else if (body == "0") {
            ++out.zeros;
        } else {
            // A 200 answer with any other body is a failure as well.
            ++out.errors;
        }
        // Setting fd to -1 makes the next turn of the loop connect again; without it the next
        // request would go to a closed descriptor.
        if ((closing || !keepAlive) && fd >= 0) {
            ::close(fd);
            fd = -1;
        }
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

// Builds the tables and players 1 to count in a new file; CREATE TABLE fails if the tables exist.
// The BEGIN stays open until the COMMIT below, so the rows go in as one transaction instead of one
// commit per row.
bool SeedPlayers(const std::filesystem::path& db, int64_t count) {
    sqlite3* h = nullptr;
    if (sqlite3_open(db.c_str(), &h) != SQLITE_OK) {
        return false;
    }
    bool ok = sqlite3_exec(h,
                           "PRAGMA journal_mode=WAL;"
                           "CREATE TABLE players(id INTEGER PRIMARY KEY, created TEXT NOT NULL);"
                           "CREATE TABLE checkins(player INTEGER NOT NULL REFERENCES players(id),"
                           " day TEXT NOT NULL, PRIMARY KEY(player, day)) WITHOUT ROWID;"
                           "BEGIN;",
                           nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    ok = ok && sqlite3_prepare_v2(h, "INSERT INTO players VALUES(?1, '2000-01-01')", -1, &st,
                                  nullptr) == SQLITE_OK;
    for (int64_t id = 1; ok && id <= count; ++id) {
        sqlite3_bind_int64(st, 1, id);
        ok = sqlite3_step(st) == SQLITE_DONE;
        // A statement that has been stepped must be reset before the next id can be bound.
        sqlite3_reset(st);
    }
    // Finalizing comes before the close, because sqlite3_close refuses a connection with live
    // statements. A null statement is fine here.
    sqlite3_finalize(st);
    ok = ok && sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(h);
    return ok;
}

// Gives -1 when the table cannot be read, which equals no count of "1" answers and so shows as a
// mismatch. The primary key allows one row per player and day, so a repeated check-in cannot raise
// the count.
int64_t CountCheckins(const std::filesystem::path& db) {
    sqlite3* h = nullptr;
    int64_t n = -1;
    if (sqlite3_open(db.c_str(), &h) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT count(*) FROM checkins", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW) {
            n = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(h);
    return n;
}

double Percentile(std::vector<double>& v, double p) {
    if (v.empty()) {
        return 0.0;
    }
    const size_t k = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    // At least 10, also for text that is no number, so that each client sends at least one repeat.
    const int perClient = argc > 1 ? std::max(10, std::atoi(argv[1])) : 600;
    const auto dir =
        std::filesystem::temp_directory_path() / ("bench_checkin." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto db = dir / "checkin.db";
    // Two blocks of ids, one per phase: the second phase needs players that the first has not
    // checked in.
    const int64_t players = 2 * static_cast<int64_t>(kClients) * perClient;
    if (!SeedPlayers(db, players)) {
        std::fprintf(stderr, "bench_checkin: cannot make the database in %s\n", dir.c_str());
        return 1;
    }

    // The server gets one core of those this process may use; the clients the others.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    sched_getaffinity(0, sizeof allowed, &allowed);
    int serverCpu = -1;
    // Takes the highest-numbered core the process is allowed to use.
    for (int c = CPU_SETSIZE - 1; c >= 0; --c) {
        if (CPU_ISSET(c, &allowed)) {
            serverCpu = c;
            break;
        }
    }
    // Carries the server's standard output to this process, which learns the port from it.
    int out[2];
    if (::pipe(out) != 0) {
        return 1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(serverCpu, &one);
        // The affinity set here survives the exec, so the server starts already bound to its core.
        sched_setaffinity(0, sizeof one, &one);
        ::dup2(out[1], 1);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(PUSHER_SERVER_BINARY, PUSHER_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db",
                db.c_str(), "--quiet", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    // With a single core the clients share it with the server, since taking it away would leave an
    // empty mask. Client threads start later and inherit this mask.
    if (CPU_COUNT(&allowed) > 1) {
        CPU_CLR(serverCpu, &allowed);
        sched_setaffinity(0, sizeof allowed, &allowed);
    }
    FILE* in = ::fdopen(out[0], "r");
    char line[512] = {};
    int port = 0;
    if (in && std::fgets(line, sizeof line, in)) {
        const char* at = std::strstr(line, "127.0.0.1:");
        port = at ? std::atoi(at + 10) : 0;
    }
    if (port <= 0) {
        std::fprintf(stderr, "bench_checkin: the server did not start\n");
        return 1;
    }

    long ones = 0, errors = 0;
    bool metGoals = true;
    // One connection per check-in, as the game makes them (the goals are for this), then
    // kept-alive connections as a busy front proxy would hold them (for comparison).
    for (const bool keepAlive : {false, true}) {
        // With 600 requests a client the phases start at ids 1 and 38401.
        const int64_t firstId = keepAlive ? 1 + static_cast<int64_t>(kClients) * perClient : 1;
        // Sized before the threads start, because each one holds a reference to its element and a
        // resize would move them.
        std::vector<ClientResult> results(kClients);
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        for (int c = 0; c < kClients; ++c) {
            threads.emplace_back(RunClient, port, firstId + static_cast<int64_t>(c) * perClient,
                                 perClient, keepAlive, std::ref(results[c]));
        }
        for (auto& t : threads) {
            t.join();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> all;
        long phaseOnes = 0, zeros = 0, phaseErrors = 0;
        for (auto& r : results) {
            all.insert(all.end(), r.latencyMs.begin(), r.latencyMs.end());
            phaseOnes += r.ones;
            zeros += r.zeros;
            phaseErrors += r.errors;
        }
        // Summed over both phases, as the database holds the check-ins of both.
        ones += phaseOnes;
        errors += phaseErrors;
        const double rate = static_cast<double>(all.size()) / seconds;
        // The minimum of 10 requests per client means there is always a largest latency to read.
        const double p50 = Percentile(all, 0.50), p90 = Percentile(all, 0.90),
                     p99 = Percentile(all, 0.99), worst = *std::max_element(all.begin(), all.end());
        if (!keepAlive) {
            metGoals = rate >= 5000.0 && p99 < 20.0;
        }
        std::printf("bench_checkin: %s; server on cpu %d, %d clients, %zu check-ins in %.2f s\n",
                    keepAlive ? "kept-alive connections" : "a new connection per check-in",
                    serverCpu, kClients, all.size(), seconds);
        std::printf("  rate %.0f check-ins/s%s\n", rate, keepAlive ? "" : " (goal >= 5000)");
        std::printf("  latency p50 %.2f ms, p90 %.2f ms, p99 %.2f ms%s, max %.2f ms\n", p50, p90,
                    p99, keepAlive ? "" : " (goal < 20)", worst);
        std::printf("  answers: %ld \"1\", %ld \"0\", %ld failed\n", phaseOnes, zeros, phaseErrors);
    }
    ::kill(pid, SIGTERM);
    // The count below must wait until the server has ended, so that it sees what the server stored
    // last.
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (in) {
        std::fclose(in);
    }
    const int64_t stored = CountCheckins(db);
    std::printf("bench_checkin: database holds %lld check-ins for %ld \"1\" answers (%s); %s\n",
                static_cast<long long>(stored), ones,
                stored == ones && errors == 0 ? "none lost" : "MISMATCH",
                metGoals ? "goals met" : "goals NOT met");
    std::filesystem::remove_all(dir);
    // Only lost check-ins or failed requests change the exit status; missed goals are just
    // printed.
    return stored == ones && errors == 0 ? 0 : 1;
}
