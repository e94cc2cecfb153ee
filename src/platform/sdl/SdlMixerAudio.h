#pragma once
// The sound device on SDL_mixer. Each Play gets a mixer channel of its own; when every channel
// is busy the mixer is given more, so overlapping plays never cut each other off. Clips are
// found through Resources by path (as given, else with ".ogg" or ".wav" added), decoded once
// and kept for the device's lifetime. A clip that is missing or cannot be decoded plays
// silence for its length (a message once per clip), so game logic that waits on it behaves
// the same. Looping voices loop until stopped.
// A clip of kStreamSeconds or longer (the music) is not decoded whole: it streams through
// SdlMusicStream, one at a time, so a long clip started while another plays ends the other.
//
// Main thread only. A voice handle stays valid until it ends or is stopped; after that every
// call with it is ignored and IsPlaying answers false. A paused voice is not playing.
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/sdl/SdlMusicStream.h"

namespace engine {

class SdlMixerAudio : public AudioDevice {
public:
    static constexpr float kStreamSeconds = 20.0f;

    // Opens the default sound device; nullptr, after a message, when there is none.
    static std::unique_ptr<SdlMixerAudio> Open();
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;

    Voice Play(const std::string& clipPath, float lengthSeconds, bool loop, float volume) override;
    void Stop(Voice voice) override;
    void SetPaused(Voice voice, bool paused) override;
    bool IsPlaying(Voice voice) const override;
    void SetSilenced(bool silenced) override;
    void Update(double realTime) override;

    int ChannelCount() const { return static_cast<int>(m_ChannelOwner.size()); }
    size_t VoiceCount() const { return m_Voices.size(); }

private:
    struct VoiceState {
        int channel;  // -1: a silent stand-in for a clip that could not be loaded, or music
        bool music;   // streamed; it is heard while it is m_MusicVoice
        // Silent voices only, on the engine's real-time clock as the null device keeps them.
        double end;
        double remaining;  // while paused
        bool loop;
        bool paused;
    };

    SdlMixerAudio();
    Mix_Chunk* Clip(const std::string& clipPath);
    // The content path of a clip, with the extension found; empty when there is none.
    static std::string Find(const std::string& clipPath);
    bool StartMusic(Voice voice, const std::string& clipPath, bool loop, float volume);
    int StartChannel(Mix_Chunk* chunk, bool loop);
    bool ChannelIsMine(const VoiceState& v, Voice voice) const;

    std::unordered_map<Voice, VoiceState> m_Voices;
    std::vector<Voice> m_ChannelOwner;                    // the voice on each channel, 0 when none
    std::unordered_map<std::string, Mix_Chunk*> m_Clips;  // nullptr: known to be missing
    SdlMusicStream m_Music;
    Voice m_MusicVoice = 0;  // the streamed voice that is heard; 0 when none
    Voice m_Next = 1;
    bool m_Silenced = false;
};

}  // namespace engine
