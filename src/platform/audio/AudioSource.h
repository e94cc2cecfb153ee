#pragma once
// Plays an audio clip on a voice of the engine's audio device.
//
// Scene fields: "clip" (sound path, see AudioClip.h), "loop" (bool, false), "volume" (0..1, 1),
// "mute" (bool, false), "playOnAwake" (bool, false: plays each time its object becomes active).
//
// What callers may rely on:
// - IsPlaying is true from Play for the clip's length of real time (for ever when looping),
//   and false while paused, after Stop, and for a silent (missing) clip.
// - Play restarts from the beginning, except after Pause, where it goes on (as UnPause does).
// - A source stops when it is disabled with its object or destroyed. A copy (Instantiate) has
//   the same clip and settings but a voice of its own.
// Main thread only.
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Component.h"

namespace engine {

class AudioSource : public ComponentT<AudioSource> {
public:
    static constexpr std::string_view kTypeName = "AudioSource";

    AudioSource() = default;
    AudioSource(const AudioSource& other);

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool IsPlaying() const;
    bool IsPaused() const { return m_Paused; }

    const std::shared_ptr<const AudioClip>& Clip() const { return m_Clip; }
    // Stops what plays; the new clip starts at the next Play.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    bool Loop() const { return m_Loop; }
    void SetLoop(bool loop) { m_Loop = loop; }
    float Volume() const { return m_Volume; }
    void SetVolume(float volume);
    bool Mute() const { return m_Mute; }
    void SetMute(bool mute) { m_Mute = mute; }

private:
    static AudioDevice* Device();

    std::string m_ClipPath;
    bool m_Loop = false;
    float m_Volume = 1.0f;
    bool m_Mute = false;
    bool m_PlayOnAwake = false;
    std::shared_ptr<const AudioClip> m_Clip;
    AudioDevice::Voice m_Voice = 0;
    bool m_Paused = false;
};

}  // namespace engine
