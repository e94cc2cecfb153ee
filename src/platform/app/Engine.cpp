/*
 * Runs the game frame by frame and takes it down in order. The constructor resets the shared time
 * and input, seeds the random source and installs null backends, so a frame can run before real
 * ones are set. Quit requests only raise a flag; the end of Frame acts on it through FinishQuit,
 * which lets the loop in Run end. The state dump is written after that.
 */
#include "platform/app/Engine.h"

#include <cstdio>
#include <fstream>

#include "platform/app/QuitSignals.h"
#include "platform/core/Random.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/time/Time.h"

namespace engine {

Engine::Engine(EngineConfig config) : m_Config(std::move(config)) {
    if (s_Current) {
        std::fprintf(stderr, "engine: a second Engine replaces the first\n");
    }
    // Set before the systems are made, so their factories can already reach this engine through
    // Current.
    s_Current = this;
    Time::Reset();
    Input::Reset();
    // A given seed fixes both the random source and the clock's seed ticks, so both must be set
    // for a run to repeat; otherwise the current time seeds the random source.
    if (m_Config.seed) {
        Random::InitState(*m_Config.seed);
        Clock::SetSeedTicks(static_cast<int64_t>(*m_Config.seed));
    } else {
        Random::InitState(static_cast<uint64_t>(Clock::Now().Ticks()));
    }
    m_Renderer = std::make_unique<NullRenderer>(m_Config.screenWidth, m_Config.screenHeight);
    m_Input = std::make_unique<NullInputBackend>();
    m_Audio = std::make_unique<NullAudioDevice>();
    for (const auto& entry : SystemRegistry::Entries()) {
        m_Systems.push_back(entry.make());
    }
}

Engine::~Engine() {
    // All systems hear Shutdown while they and the scene still exist. They are destroyed only
    // after the scene and the scheduler are cleared, and the flush comes last to catch preferences
    // written on the way.
    for (auto& s : m_Systems) {
        s->Shutdown();
    }
    SceneManager::Get().Clear();
    Scheduler::Get().Clear();
    m_Systems.clear();
    PrefStore::Get().Flush();
    if (s_Current == this) {
        s_Current = nullptr;
    }
}

void Engine::Pause() {
    if (m_Paused) {
        return;
    }
    m_Paused = true;
    // Behaviours hear of the pause before the flush, so what they save in response is written out
    // too. The flag does not stop Frame; it keeps a repeated pause from being sent twice.
    SceneManager::Get().SendApplicationPause(true);
    PrefStore::Get().Flush();
    m_Audio->SetSilenced(true);
}

void Engine::Resume() {
    if (!m_Paused) {
        return;
    }
    m_Paused = false;
    m_Audio->SetSilenced(false);
    SceneManager::Get().SendApplicationPause(false);
}

void Engine::RequestQuit() {
    m_QuitRequested = true;
}

void Engine::RequestExit(int code) {
    m_ExitCode = code;
    RequestQuit();
}

void Engine::Frame(float realDelta) {
    if (m_Quit) {
        return;
    }
    // 1. input and application events
    Input::BeginFrame();
    AppEvents events;
    m_Input->Poll(events);
    // When one poll brings both, pause is handled first and the engine ends up running.
    if (events.pause) {
        Pause();
    }
    if (events.resume) {
        Resume();
    }
    if (events.exitCode != 0) {
        RequestExit(events.exitCode);
    } else if (events.quit) {
        RequestQuit();
    }
    if (const int signal = QuitSignals::Received(); signal != 0 && !m_QuitRequested) {
        std::fprintf(stderr, "engine: signal %d: quitting as the player would\n", signal);
        RequestQuit();
    }
    Time::BeginFrame(realDelta);

    // 2. fixed steps of scaled time
    m_Accumulator += Time::DeltaTime();
    const double fixed = Time::FixedDeltaTime();
    int steps = 0;
    // With a fixed step of 0.02 and 0.05 s gathered, two steps run and 0.01 carries over. The
    // small tolerance keeps rounding from putting off a step that is due.
    while (m_Accumulator >= fixed - 1e-9 && steps < kMaxFixedStepsPerFrame) {
        m_Accumulator -= fixed;
        ++steps;
        ++m_FixedSteps;
        for (auto& s : m_Systems) {
            s->FixedStep(static_cast<float>(fixed));
        }
    }
    // With 0.3 s gathered, eight steps of 0.02 use 0.16 and the other 0.14 is dropped; a remainder
    // of one step or less is kept.
    if (steps == kMaxFixedStepsPerFrame && m_Accumulator > fixed) {
        m_Accumulator = 0.0;
    }

    // 3. Start, Update; 4. delayed calls and routines
    SceneManager::Get().RunStartAndUpdate();
    Scheduler::Get().Run();

    // 5. animations and tweens
    for (auto& s : m_Systems) {
        s->Animate(Time::DeltaTime(), Time::UnscaledDeltaTime());
    }
    m_Audio->Update(Time::RealTimeSinceStartup());

    // 6. render
    m_Renderer->RenderFrame();

    // 7. end of frame
    for (auto& s : m_Systems) {
        s->EndOfFrame();
    }
    SceneManager::Get().EndOfFrame();
    if (PrefStore::Get().HasPendingChanges()) {
        PrefStore::Get().Commit();
    }

    // Tested after the frame's work, so a limit of 0 still plays one whole frame.
    if (m_Config.seconds && Time::GameTime() >= *m_Config.seconds - 1e-9) {
        RequestQuit();
    }
    if (m_QuitRequested) {
        FinishQuit();
    }
}

void Engine::FinishQuit() {
    if (m_Quit) {
        return;
    }
    SceneManager::Get().SendApplicationQuit();
    // Gives what the quit handlers queued its end of frame before the last flush.
    SceneManager::Get().EndOfFrame();
    PrefStore::Get().Flush();
    m_Quit = true;
}

int Engine::Run() {
    const float step = m_Config.frameStep;
    // A game that stands still (time scale 0, waiting on a window nobody answers) must not
    // keep a --seconds run going forever.
    const double realLimit = m_Config.seconds ? *m_Config.seconds * 4.0 + 60.0 : -1.0;
    while (!m_Quit) {
        Frame(step);
        // A limit of 30 game seconds allows 180 s of real time. The request alone does not end the
        // loop: the extra Frame reaches FinishQuit, which sets m_Quit.
        if (realLimit > 0.0 && !m_Quit && Time::RealTimeSinceStartup() > realLimit) {
            std::fprintf(stderr,
                         "engine: game time stood still; quitting after %.0f s of real time\n",
                         Time::RealTimeSinceStartup());
            RequestQuit();
            Frame(step);
        }
    }
    // A failed dump turns exit code 0 into 1 but never hides a code set by RequestExit.
    if (!m_Config.dumpState.empty() && !WriteDump(m_Config.dumpState)) {
        return m_ExitCode != 0 ? m_ExitCode : 1;
    }
    return m_ExitCode;
}

void Engine::AddDumpSection(std::string name, std::function<std::string()> writer) {
    m_DumpSections.emplace_back(std::move(name), std::move(writer));
}

std::string Engine::DumpText() const {
    std::string text = "{\n";
    for (size_t i = 0; i < m_DumpSections.size(); ++i) {
        // Names and section texts go in unescaped, so each writer must return valid JSON.
        text += "  \"" + m_DumpSections[i].first + "\": " + m_DumpSections[i].second();
        text += i + 1 < m_DumpSections.size() ? ",\n" : "\n";
    }
    text += "}\n";
    return text;
}

bool Engine::WriteDump(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << DumpText();
    // Also catches a file that could not be opened, since the stream stays failed through the
    // write.
    if (!out) {
        std::fprintf(stderr, "engine: cannot write the state dump to %s\n", file.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
