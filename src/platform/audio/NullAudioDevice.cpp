#include "platform/audio/AudioDevice.h"

namespace engine {

AudioDevice::Voice NullAudioDevice::Play(const std::string& clipPath, float lengthSeconds,
                                         bool loop, float /*volume*/) {
    const Voice v = m_Next++;
    m_Voices[v] = VoiceState{clipPath, lengthSeconds > 0.0f ? lengthSeconds : 0.0, loop, false};
    return v;
}

void NullAudioDevice::SetPaused(Voice voice, bool paused) {
    auto it = m_Voices.find(voice);
    if (it != m_Voices.end()) {
        it->second.paused = paused;
    }
}

bool NullAudioDevice::IsPlaying(Voice voice) const {
    auto it = m_Voices.find(voice);
    return it != m_Voices.end() && !it->second.paused;
}

void NullAudioDevice::Update(double realTime) {
    const double dt = m_LastTime < 0.0 ? 0.0 : realTime - m_LastTime;
    m_LastTime = realTime;
    for (auto it = m_Voices.begin(); it != m_Voices.end();) {
        VoiceState& v = it->second;
        if (!v.paused && !v.loop) {
            v.remaining -= dt;
            if (v.remaining <= 0.0) {
                it = m_Voices.erase(it);
                continue;
            }
        }
        ++it;
    }
}

}  // namespace engine
