#pragma once
// Game and real clocks of the running engine. Game time is the sum of scaled frame times; real
// time runs regardless of the scale. The engine advances them once per frame, before any
// script runs; everything reads them. Main thread only.
#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of game time since start-up, at the start of this frame.
    static double GameTime() { return s_GameTime; }
    // Game seconds this frame took (scaled; 0 at time scale 0).
    static float DeltaTime() { return s_DeltaTime; }
    static float UnscaledDeltaTime() { return s_UnscaledDeltaTime; }
    static double RealTimeSinceStartup() { return s_RealTime; }
    static float TimeScale() { return s_TimeScale; }
    // Negative or non-finite scales are refused (the scale stays as it was).
    static void SetTimeScale(float scale);
    static float FixedDeltaTime() { return s_FixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    static int64_t FrameCount() { return s_FrameCount; }

    // Engine side.
    static void BeginFrame(float realDeltaSeconds);
    // Real time that passed outside any frame (the application in the background): the real
    // clock moves on, no frame counts it as its own time.
    static void PassRealTime(double seconds);
    static void Reset();

private:
    static inline double s_GameTime = 0.0;
    static inline double s_RealTime = 0.0;
    static inline float s_DeltaTime = 0.0f;
    static inline float s_UnscaledDeltaTime = 0.0f;
    static inline float s_TimeScale = 1.0f;
    static inline float s_FixedDeltaTime = 0.02f;
    static inline int64_t s_FrameCount = 0;
};

}  // namespace engine
