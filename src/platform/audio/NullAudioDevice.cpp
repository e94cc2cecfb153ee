#include "platform/audio/AudioDevice.h"
#include "platform/time/Time.h"

namespace engine {

// Times come from the engine clock at the call, so a voice started during a frame plays its
// whole length from that frame's time on, not from the previous frame's.

AudioDevice::Voice NullAudioDevice::Play(const std::string& clipPath, float lengthSeconds,
                                         bool loop, float /*volume*/) {
    const Voice v = m_Next++;
    const double length = lengthSeconds > 0.0f ? lengthSeconds : 0.0;
    m_Voices[v] = VoiceState{clipPath, Time::RealTimeSinceStartup() + length, length, loop, false};
    return v;
}

void NullAudioDevice::SetPaused(Voice voice, bool paused) {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end() || it->second.paused == paused) {
        return;
    }
    VoiceState& v = it->second;
    const double now = Time::RealTimeSinceStartup();
    if (paused) {
        v.remaining = v.end - now;
    } else {
        v.end = now + v.remaining;
    }
    v.paused = paused;
}

bool NullAudioDevice::IsPlaying(Voice voice) const {
    auto it = m_Voices.find(voice);
    return it != m_Voices.end() && !it->second.paused &&
           (it->second.loop || Time::RealTimeSinceStartup() < it->second.end);
}

void NullAudioDevice::Update(double realTime) {
    for (auto it = m_Voices.begin(); it != m_Voices.end();) {
        const VoiceState& v = it->second;
        if (!v.paused && !v.loop && realTime >= v.end) {
            it = m_Voices.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
