#pragma once
// A source of input and application events, polled at the start of each frame. The window
// backend reads the OS; the null backend reads nothing; a script backend replays a file.
namespace engine {

struct AppEvents {
    bool pause = false;   // the application went to the background
    bool resume = false;  // it came back
    bool quit = false;    // the player or the OS asked to close
    int exitCode = 0;     // non-zero: quit, and the process ends with this status
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Writes Input's state for this frame and reports application events.
    virtual void Poll(AppEvents& events) = 0;
};

class NullInputBackend : public InputBackend {
public:
    void Poll(AppEvents&) override {}
};

}  // namespace engine
