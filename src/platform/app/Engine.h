#pragma once
// The main loop. One Engine exists at a time; it owns the backends and the engine systems and
// runs the frame in this order:
//   1. input and application events (pause, resume, quit, back key)
//   2. fixed steps of scaled time (systems' FixedStep: physics, then its contacts)
//   3. Start, then Update (SceneManager)
//   4. due delayed calls and coroutines (Scheduler)
//   5. animations and tweens (systems' Animate)
//   6. render
//   7. end of frame: destroys, scene load, preference store commit
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/EngineConfig.h"
#include "platform/app/EngineSystem.h"
#include "platform/audio/AudioDevice.h"
#include "platform/input/InputBackend.h"
#include "platform/render/Renderer.h"

namespace engine {

class Engine {
public:
    // Most fixed steps one frame may run; the rest of a long frame's time is dropped, so a
    // stall cannot snowball.
    static constexpr int kMaxFixedStepsPerFrame = 8;

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current() { return s_Current; }
    const EngineConfig& Config() const { return m_Config; }

    template <class T>
    // Systems registered with ENGINE_REGISTER_SYSTEM exist already; this adds one more.
    T* AddSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        m_Systems.push_back(std::move(system));
        return raw;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : m_Systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                return t;
            }
        }
        return nullptr;
    }

    void SetRenderer(std::unique_ptr<Renderer> r) { m_Renderer = std::move(r); }
    void SetInput(std::unique_ptr<InputBackend> i) { m_Input = std::move(i); }
    void SetAudio(std::unique_ptr<AudioDevice> a) { m_Audio = std::move(a); }
    Renderer& GetRenderer() { return *m_Renderer; }
    AudioDevice& GetAudio() { return *m_Audio; }

    // One frame of realDelta seconds of real time.
    void Frame(float realDelta);
    // Runs frames until quit; headless frames are config.frameStep long and never sleep.
    // Returns the process exit code.
    int Run();

    // The application quit: after the current frame, OnApplicationQuit goes to every
    // behaviour, the preference store is flushed and the loop ends. A player's quit, the
    // window's close button and --seconds all take this path.
    void RequestQuit();
    // A quit after which the process ends with `code` (a script that cannot go on).
    void RequestExit(int code);
    int ExitCode() const { return m_ExitCode; }
    bool QuitRequested() const { return m_QuitRequested; }
    bool HasQuit() const { return m_Quit; }
    // The application went to the background / came back: behaviours hear of it, and the
    // sound device is silenced until the return.
    void Pause();
    void Resume();
    bool IsPaused() const { return m_Paused; }

    // Sections of the --dump-state file, written at exit as {"name": <text>} with text
    // being the JSON the function returns.
    void AddDumpSection(std::string name, std::function<std::string()> writer);
    bool WriteDump(const std::filesystem::path& file) const;
    std::string DumpText() const;

    int FixedStepsRun() const { return m_FixedSteps; }

    // A few lines a person reads at the end of a headless run (what happened in the game);
    // the game sets the writer, the application prints it.
    void SetRunSummary(std::function<std::string()> writer) { m_Summary = std::move(writer); }
    std::string RunSummary() const { return m_Summary ? m_Summary() : std::string(); }

private:
    void FinishQuit();

    static inline Engine* s_Current = nullptr;
    EngineConfig m_Config;
    std::vector<std::unique_ptr<EngineSystem>> m_Systems;
    std::unique_ptr<Renderer> m_Renderer;
    std::unique_ptr<InputBackend> m_Input;
    std::unique_ptr<AudioDevice> m_Audio;
    std::vector<std::pair<std::string, std::function<std::string()>>> m_DumpSections;
    std::function<std::string()> m_Summary;
    double m_Accumulator = 0.0;
    int m_FixedSteps = 0;
    bool m_QuitRequested = false;
    bool m_Quit = false;
    int m_ExitCode = 0;
    bool m_Paused = false;
};

}  // namespace engine
