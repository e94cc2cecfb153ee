/*
 * Advances the game and real clocks from one measured frame time and guards the settings that feed
 * them. BeginFrame must run before anything reads the frame's times, since the getters return
 * stored values that stay the same until the next call.
 */
#include "platform/time/Time.h"

#include <cmath>
#include <cstdio>

namespace engine {

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) {
        std::fprintf(stderr, "engine: time scale %g refused\n", static_cast<double>(scale));
        return;
    }
    s_TimeScale = scale;
}

void Time::SetFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) {
        s_FixedDeltaTime = seconds;
    }
}

void Time::BeginFrame(float realDeltaSeconds) {
    // A bad frame time counts as 0, so neither clock runs backwards, but the frame is still
    // counted.
    if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0f) {
        realDeltaSeconds = 0.0f;
    }
    ++s_FrameCount;
    s_UnscaledDeltaTime = realDeltaSeconds;
    s_RealTime += realDeltaSeconds;
    // With a real delta of 0.02 and scale 0.5, game time gains 0.01 and real time 0.02. A scale
    // set in mid-frame therefore first shows in the next frame's delta.
    s_DeltaTime = realDeltaSeconds * s_TimeScale;
    s_GameTime += s_DeltaTime;
}

void Time::PassRealTime(double seconds) {
    if (std::isfinite(seconds) && seconds > 0.0) {
        s_RealTime += seconds;
    }
}

void Time::Reset() {
    s_GameTime = s_RealTime = 0.0;
    s_DeltaTime = s_UnscaledDeltaTime = 0.0f;
    s_TimeScale = 1.0f;
    s_FixedDeltaTime = 0.02f;
    s_FrameCount = 0;
}

}  // namespace engine
