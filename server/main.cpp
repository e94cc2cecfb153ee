// pusher-server: the game's daily check-in server.
//   pusher-server --listen 127.0.0.1:8080 --db checkin.db [--cert FILE --key FILE]
#include <pthread.h>
#include <signal.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "CheckinServer.h"
#include "CheckinStore.h"

namespace {

// Splits at the last colon, so an IPv6 address keeps its own: "[::1]:8080" gives host "::1" and
// port 8080. The options are changed only when the whole text is accepted.
bool ParseListen(const std::string& text, ServerOptions& o) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) {
        return false;
    }
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    const std::string port = text.substr(colon + 1);
    // At most five digits reach stoi, so it cannot throw; 99999 gets through here and is refused
    // by the range check below.
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const int p = std::stoi(port);
    if (p > 65535) {
        return false;
    }
    o.host = host;
    o.port = p;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    ServerOptions options;
    std::string listen = "127.0.0.1:8080";
    bool quiet = false;
    CLI::App app{"pusher-server: daily check-in server of the coin pusher"};
    app.add_option("--listen", listen, "ADDR:PORT to listen on (port 0: any free port)");
    app.add_option("--db", options.db, "SQLite database file (made when missing)");
    app.add_option("--cert", options.cert, "TLS certificate chain (PEM); with --key: HTTPS")
        ->check(CLI::ExistingFile);
    app.add_option("--key", options.key, "TLS private key (PEM)")->check(CLI::ExistingFile);
    app.add_option("--threads", options.threads, "request threads")->check(CLI::Range(1, 1024));
    app.add_flag("--quiet", quiet, "no line per request");
    app.add_option("--allow-origin", options.allowOrigin,
                   "the browser build's origin (e.g. https://game.example.com), for CORS");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError; exit prints the fitting text and
        // returns the exit code.
        return app.exit(e);
    }
    if (!ParseListen(listen, options)) {
        std::cerr << "pusher-server: --listen wants ADDR:PORT, got '" << listen << "'\n";
        return 2;
    }
    options.log = !quiet;

    // The request threads inherit this mask, so only the watcher below sees the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the first thread is started, because a thread copies the mask of its
    // creator.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then returns an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto store = CheckinStore::Open(options.db, error);
    if (!store) {
        std::cerr << "pusher-server: cannot open the database " << options.db << ": " << error
                  << "\n";
        return 1;
    }
    // Holds a reference to the store, so it is declared after it and destroyed before it.
    CheckinServer server(*store, options);
    if (!server.Bind(error)) {
        std::cerr << "pusher-server: " << error << "\n";
        return 1;
    }
    std::printf("pusher-server: listening on %s:%d (%s), database %s\n", options.host.c_str(),
                server.Port(), options.cert.empty() ? "http" : "https", options.db.c_str());
    // Into a pipe or file, stdout is buffered; without the flush a program waiting to read the
    // chosen port would not see the line yet.
    std::fflush(stdout);

    std::thread watcher([&] {
        int sig = 0;
        // Takes a blocked signal off the queue as an ordinary return value, so Stop runs in a
        // normal thread and not inside a signal handler.
        sigwait(&stopSignals, &sig);
        server.Stop();
    });
    std::atomic<bool> running{true};
    std::thread checkpointer([&] {
        while (running) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            store->Checkpoint(false);
        }
    });
    // Blocks here for the server's whole working life.
    const bool ok = server.Listen();
    // The checkpointer looks at this flag after its sleep and copy, so the join can take 200 ms or
    // somewhat longer. Only after it has ended does the last, truncating checkpoint run.
    running = false;
    checkpointer.join();
    store->Checkpoint(true);
    // Listen also ends on its own (a failed accept): wake the watcher so it can be joined.
    pthread_kill(watcher.native_handle(), SIGTERM);
    // If a signal had already ended the wait, the extra SIGTERM stays blocked in the watcher and
    // does no harm.
    watcher.join();
    std::printf("pusher-server: stopped; %lld players, %lld check-ins\n",
                static_cast<long long>(store->PlayerCount()),
                static_cast<long long>(store->CheckinCount()));
    return ok ? 0 : 1;
}
