/*
 * Plays one clip at a time on a voice of the current engine's audio device. Awake loads the clip
 * and has to run before OnEnable, which may start it. m_Voice is 0 when the source holds no voice,
 * and m_Paused is set only while it holds one; Stop resets both.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/app/Engine.h"
#include "platform/core/ComponentFactory.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

// The voice and the paused flag are left at their defaults; sharing a voice number would let one
// source stop the other's sound.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentT(other),
      m_ClipPath(other.m_ClipPath),
      m_Loop(other.m_Loop),
      m_Volume(other.m_Volume),
      m_Mute(other.m_Mute),
      m_PlayOnAwake(other.m_PlayOnAwake),
      m_Clip(other.m_Clip) {}

void AudioSource::Fields(FieldVisitor& v) {
    v.Field("clip", m_ClipPath);
    v.Field("loop", m_Loop);
    v.Field("volume", m_Volume);
    v.Field("mute", m_Mute);
    v.Field("playOnAwake", m_PlayOnAwake);
}

void AudioSource::Awake() {
    // Fields exposes m_Volume directly, so a scene value is brought into range here.
    SetVolume(m_Volume);
    if (!m_Clip && !m_ClipPath.empty()) {
        m_Clip = AudioClip::Load(m_ClipPath);
    }
}

void AudioSource::OnEnable() {
    if (m_PlayOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

AudioDevice* AudioSource::Device() {
    Engine* e = Engine::Current();
    return e ? &e->GetAudio() : nullptr;
}

void AudioSource::SetVolume(float volume) {
    // 1.5 becomes 1 and -0.2 becomes 0, while NaN or infinity gives full volume.
    m_Volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    m_Clip = std::move(clip);
}

void AudioSource::Play() {
    AudioDevice* device = Device();
    if (!device) {
        return;
    }
    if (m_Paused && m_Voice != 0) {
        UnPause();
        return;
    }
    Stop();
    if (!m_Clip || m_Clip->Length() <= 0.0f || m_Clip->Path().empty()) {
        return;  // silent: the clip said why when it loaded
    }
    // A muted clip still takes a voice, at volume 0, so IsPlaying runs for its normal length.
    m_Voice = device->Play(m_Clip->Path(), m_Clip->Length(), m_Loop, m_Mute ? 0.0f : m_Volume);
}

void AudioSource::Stop() {
    if (m_Voice != 0) {
        if (AudioDevice* device = Device()) {
            device->Stop(m_Voice);
        }
    }
    m_Voice = 0;
    m_Paused = false;
}

void AudioSource::Pause() {
    // Only a sounding voice pauses, so a paused voice is one the device still holds.
    if (IsPlaying()) {
        if (AudioDevice* device = Device()) {
            device->SetPaused(m_Voice, true);
        }
        m_Paused = true;
    }
}

void AudioSource::UnPause() {
    if (m_Voice != 0 && m_Paused) {
        if (AudioDevice* device = Device()) {
            device->SetPaused(m_Voice, false);
        }
        m_Paused = false;
    }
}

bool AudioSource::IsPlaying() const {
    const AudioDevice* device = Device();
    return device && m_Voice != 0 && !m_Paused && device->IsPlaying(m_Voice);
}

}  // namespace engine
