#pragma once
// SIGTERM, SIGINT and SIGHUP end the game the way a quit does: the handler only notes the
// signal, and the engine's next frame starts the normal quit (quit-time saves, state dump).
// Install() replaces any handlers set before (the window library's included), so call it
// after the window is open. A second signal while the quit runs changes nothing. The handler is
// async-signal-safe; Received() is for the main thread.
namespace engine {

class QuitSignals {
public:
    QuitSignals() = delete;

    static void Install();
    // The signal that arrived (0: none yet).
    static int Received();
    // Forgets a received signal (tests).
    static void Reset();
};

}  // namespace engine
