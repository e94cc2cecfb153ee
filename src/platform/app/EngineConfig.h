#pragma once
// How the engine was asked to run (from the command line, or set by a test).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

struct EngineConfig {
    bool headless = false;
    // Game seconds to run, then quit through the normal quit path; unset: until quit.
    std::optional<double> seconds;
    bool autoplay = false;
    std::filesystem::path script;
    std::optional<uint64_t> seed;
    std::filesystem::path dataDir;  // empty: the default data folder
    std::filesystem::path assets;   // empty: the assets folder beside the game (Resources)
    int screenWidth = 1080;
    int screenHeight = 1920;
    // Pixels along the left, top, right and bottom edges the UI keeps clear (a notch, rounded
    // corners); the platform's own insets are added where it reports them.
    std::array<int, 4> safeArea{0, 0, 0, 0};
    std::string language;  // empty: the system language
    std::string scene;     // empty: the game's first scene
    std::filesystem::path dumpState;
    std::filesystem::path screenshot;
    // Whether the game may count on reaching the internet (the device's reachability setting).
    bool online = false;
    // The game server's base address for this run (--server); unset: the setting's.
    std::optional<std::string> server;
    // Headless frames advance by this much real time.
    float frameStep = 1.0f / 60.0f;
    // How the --autoplay bot plays: "good" (aims, uses items) or "casual" (bursts and pauses).
    std::string bot = "good";
    // Where a simulation run writes its per-second series and events; empty: none.
    std::filesystem::path trace;
    // Start as if the game had been closed this many minutes longer than it was.
    double awayMinutes = 0.0;
};

}  // namespace engine
