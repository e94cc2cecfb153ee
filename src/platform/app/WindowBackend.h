#pragma once
// Running the engine in a window with sound. The SDL backend registers a factory from a static
// initialiser when it is linked in (the game executable does); tests and headless tools link
// none, and RunApplication then runs headless. Main thread only.
//
// Lifetime: the backend must outlive the Engine it is attached to (the renderer it hands over
// frees GL objects in a context the backend owns).
#include <memory>
#include <string>

namespace engine {

class Engine;
class InputBackend;
struct EngineConfig;

class WindowBackend {
public:
    virtual ~WindowBackend() = default;
    // Opens the window, its GL context and the sound device. False, after saying why on
    // stderr, when no window can be had (no display): the caller runs headless instead.
    virtual bool Open(const EngineConfig& config, const std::string& title) = 0;
    // Gives the engine its renderer and audio, and installs the desktop services.
    virtual void Attach(Engine& engine) = 0;
    // The window's input (pointer, back key, window events), for the engine or for a script
    // backend that replays on top of it.
    virtual std::unique_ptr<InputBackend> MakeInput() = 0;
    // Frames on real time until the engine has quit, then the --screenshot and --dump-state
    // files. Returns the process exit code.
    virtual int Run(Engine& engine) = 0;
};

using WindowBackendFactory = std::unique_ptr<WindowBackend> (*)();
// The last registration wins. Returns true so it can initialise a static.
bool RegisterWindowBackend(WindowBackendFactory factory);
// nullptr when no window backend is linked in.
std::unique_ptr<WindowBackend> CreateWindowBackend();

}  // namespace engine
