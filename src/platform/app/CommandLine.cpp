#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "platform/services/ServerAddress.h"

namespace engine {
namespace {

bool ParseScreen(const std::string& text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) {
        return false;
    }
    try {
        size_t used = 0;
        w = std::stoi(text.substr(0, x), &used);
        if (used != x) {
            return false;
        }
        h = std::stoi(text.substr(x + 1), &used);
        if (used != text.size() - x - 1) {
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    EngineConfig cfg;
    CLI::App app{"pusher: a coin-pusher arcade game"};
    app.set_version_flag("--version", "pusher 1.0.7");
    std::string screen;
    std::string script, dataDir, dump, shot;
    double seconds = -1.0;
    uint64_t seed = 0;
    app.add_flag("--headless", cfg.headless, "run without a window or sound (fixed frame step)");
    // 0 runs one frame: the game starts on what is saved and quits, as a state check.
    app.add_option("--seconds", seconds, "game seconds to play, then quit with the quit-time saves")
        ->check(CLI::NonNegativeNumber);
    app.add_flag("--autoplay", cfg.autoplay, "let a bot play like a person");
    app.add_option("--script", script, "timed input file (taps, back key, pause, resume)")
        ->check(CLI::ExistingFile);
    auto* seedOpt = app.add_option("--seed", seed, "fix every random source and the seed clock");
    app.add_option("--data-dir", dataDir, "folder of the player's data (saves, preferences)");
    app.add_option("--screen", screen, "logical screen size WxH (default 1080x1920)");
    app.add_option("--lang", cfg.language,
                   "language code (en, ko, jp, cn, tw, ru, sp, fr, tr, de, id)");
    app.add_option("--scene", cfg.scene, "scene to start in");
    app.add_option("--dump-state", dump, "write profile, field and status as JSON at exit");
    app.add_option("--screenshot", shot, "save the last frame as PNG at exit");
    app.add_flag("--online", cfg.online,
                 "tell the game the internet can be reached (off by default)");
    std::string server;
    auto* serverOpt = app.add_option(
        "--server", server,
        "game server base address for this run (https://..., or http:// to this machine; "
        "empty: no server)");
    app.add_option("--frame-step", cfg.frameStep, "real seconds per headless frame")
        ->check(CLI::Range(0.001f, 0.25f));

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        std::cout << app.help();
        return {std::nullopt, 0};
    } catch (const CLI::CallForVersion& e) {
        std::cout << e.what() << "\n";
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::cerr << "pusher: " << e.what() << "\n\n" << app.help();
        return {std::nullopt, 2};
    }
    if (!screen.empty() && !ParseScreen(screen, cfg.screenWidth, cfg.screenHeight)) {
        std::cerr << "pusher: --screen wants WxH with sizes from 64 to 16384, got '" << screen
                  << "'\n\n"
                  << app.help();
        return {std::nullopt, 2};
    }
    if (serverOpt->count() > 0) {
        server = ServerAddress::Trimmed(server);
        if (!server.empty() && !ServerAddress::IsAllowed(server)) {
            std::cerr << "pusher: --server wants an https:// address, or http:// to this machine "
                         "(127.0.0.1, localhost, [::1])\n\n"
                      << app.help();
            return {std::nullopt, 2};
        }
        cfg.server = server;
    }
    if (seconds >= 0.0) {
        cfg.seconds = seconds;
    }
    if (seedOpt->count() > 0) {
        cfg.seed = seed;
    }
    cfg.script = script;
    cfg.dataDir = dataDir;
    cfg.dumpState = dump;
    cfg.screenshot = shot;
    return {cfg, 0};
}

}  // namespace engine
