/*
 * Turns argv into an EngineConfig in two passes. CLI11 first checks options one by one with the
 * validators built here. Then come the checks that need a format of their own or several values
 * together, with the screen size settled before the safe area that is measured against it. Values
 * that need care about whether they were given wait in locals and are copied into the config
 * later. A failure returns no config and exit code 2; help and version return no config and 0.
 */
#include "platform/app/CommandLine.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>

#include "platform/services/ServerAddress.h"

namespace engine {
namespace {

// Splits at the first x and wants both halves used up by stoi: "1080x1920" passes, while
// "1080x19a" fails because only two of three characters were read. w and h may already be
// overwritten when this returns false, so the caller must then drop the config.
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
        // stoi throws on text without a number and on one too large for an int; both count as a
        // bad size.
        return false;
    }
    return w >= 64 && h >= 64 && w <= 16384 && h <= 16384;
}

// "L,T,R,B": four pixel counts, none negative.
bool ParseInsets(const std::string& text, std::array<int, 4>& out) {
    size_t start = 0;
    for (size_t i = 0; i < 4; ++i) {
        const size_t comma = text.find(',', start);
        const bool last = i == 3;
        // The first three numbers must be followed by a comma and the fourth must not: "1,2,3"
        // fails at the third part, "1,2,3,4,5" at the fourth.
        if (last != (comma == std::string::npos)) {
            return false;
        }
        const std::string part = text.substr(start, last ? std::string::npos : comma - start);
        // Digits only, five at most, so the stoi below cannot throw and a part is at most 99999;
        // sums of two insets stay far inside an int.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string::npos ||
            part.size() > 5) {
            return false;
        }
        out[i] = std::stoi(part);
        // After the fourth part comma is npos and this wraps to 0, but the loop ends before start
        // is read again.
        start = comma + 1;
    }
    return true;
}

// A time in seconds: a finite number from `low` to `high`, said in plain decimals when not.
CLI::Validator TimeRange(double low, double high) {
    // CLI11 takes an empty string from the validator as accepted and any other text as the error
    // to show.
    return CLI::Validator(
        [low, high](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot use, so "10s" is caught by the end
            // pointer. It also accepts "inf" and "nan"; a NaN has to be refused here because both
            // range comparisons below would be false for it.
            if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(v)) {
                return "'" + text + "' is not a finite number of seconds";
            }
            if (v < low || v > high) {
                std::ostringstream range;
                range << "'" << text << "' is outside " << low << " to " << high << " seconds";
                return range.str();
            }
            return {};
        },
        "SECONDS");
}

CLI::Validator NotEmpty() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            return text.empty() ? "an empty folder name is not a folder" : "";
        },
        "DIR");
}

}  // namespace

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    EngineConfig cfg;
    CLI::App app{"pusher: a coin-pusher arcade game"};
    app.set_version_flag("--version", "pusher 1.0.7");
    std::string screen, safeArea;
    std::string script, dataDir, dump, shot;
    // Stands for "not given". TimeRange refuses negative input, so the command line cannot produce
    // it, and 0 remains a real value.
    double seconds = -1.0;
    uint64_t seed = 0;
    // Options bound straight to cfg leave the EngineConfig default in place when they are absent.
    app.add_flag("--headless", cfg.headless, "run without a window or sound (fixed frame step)");
    // 0 runs one frame: the game starts on what is saved and quits, as a state check.
    app.add_option("--seconds", seconds, "game seconds to play, then quit with the quit-time saves")
        ->check(TimeRange(0.0, 1.0e9));
    app.add_flag("--autoplay", cfg.autoplay, "let a bot play like a person");
    app.add_option("--bot", cfg.bot, "how the --autoplay bot plays: good or casual")
        ->check(CLI::IsMember({"good", "casual"}));
    std::string trace;
    app.add_option("--trace", trace,
                   "write the run's per-second series and events (CSV) for pusher-sim, and "
                   "check the field's invariants every game second");
    app.add_option("--away-minutes", cfg.awayMinutes,
                   "start as if the game had been closed this many minutes longer")
        ->check(CLI::Range(0.0, 1.0e7));
    app.add_option("--script", script, "timed input file (taps, back key, pause, resume)")
        ->check(CLI::ExistingFile);
    // The option itself is kept because its count tells "--seed 0" from no seed at all; the value
    // alone cannot.
    auto* seedOpt = app.add_option("--seed", seed, "fix every random source and the seed clock");
    app.add_option("--data-dir", dataDir, "folder of the player's data (saves, preferences)")
        ->check(NotEmpty());
    std::string assets;
    app.add_option("--assets", assets, "folder of the game's content (default: see README)")
        ->check(NotEmpty());
    app.add_option("--screen", screen, "logical screen size WxH (default 1080x1920)");
    app.add_option("--safe-area", safeArea,
                   "pixels the UI keeps clear along each edge: L,T,R,B (a notched phone)");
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
        ->check(TimeRange(0.001, 0.25));

    try {
        // Help and version requests arrive as exceptions derived from ParseError, so their
        // handlers must come before the general one, or --help would end with code 2.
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
    // An empty address is a valid answer that skips the check. cfg.server is then set but empty,
    // which replaces the configured server address with nothing, while an unset one leaves the
    // product settings alone.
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
    // ParseInsets must succeed before the sums are read. Left and right (0 and 2) share the width,
    // top and bottom (1 and 3) the height: on a screen 1080 wide, 270 and 270 just pass, 300 and
    // 300 are refused. The screen size must be final by now.
    if (!safeArea.empty() && (!ParseInsets(safeArea, cfg.safeArea) ||
                              cfg.safeArea[0] + cfg.safeArea[2] > cfg.screenWidth / 2 ||
                              cfg.safeArea[1] + cfg.safeArea[3] > cfg.screenHeight / 2)) {
        std::cerr << "pusher: --safe-area wants L,T,R,B in pixels, together at most half the "
                     "screen each way, got '"
                  << safeArea << "'\n";
        return {std::nullopt, 2};
    }
    if (cfg.headless && !shot.empty()) {
        // The headless run has no GL context to draw into; writing nothing would look like success.
        std::cerr << "pusher: --screenshot needs a window; run it without --headless (under "
                     "xvfb-run on a machine with no display)\n";
        return {std::nullopt, 2};
    }
    // Left unset, cfg.seconds means no time limit, except that RunApplication puts in 30 when a
    // window was wanted but could not be opened.
    if (seconds >= 0.0) {
        cfg.seconds = seconds;
    }
    if (seedOpt->count() > 0) {
        cfg.seed = seed;
    }
    cfg.script = script;
    cfg.trace = trace;
    cfg.dataDir = dataDir;
    cfg.assets = assets;
    cfg.dumpState = dump;
    cfg.screenshot = shot;
    return {cfg, 0};
}

}  // namespace engine
