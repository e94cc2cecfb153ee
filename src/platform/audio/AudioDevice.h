#pragma once
// The sound output: voices that play a clip once or looping. The SDL_mixer backend makes noise;
// the null backend keeps a voice "playing" for its clip's length, on real time, so game logic
// that waits for a sound behaves the same headless. Main thread only.
//
// A voice that ended, was stopped or never existed reads as not playing; a paused voice reads
// as not playing until it is unpaused, and then plays the rest of its length. Voice numbers are
// never reused.
#include <string>
#include <unordered_map>

namespace engine {

class AudioDevice {
public:
    using Voice = int;  // 0 is never a voice
    virtual ~AudioDevice() = default;
    virtual Voice Play(const std::string& clipPath, float lengthSeconds, bool loop,
                       float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetPaused(Voice voice, bool paused) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    // While the application is in the background nothing is heard: every voice holds where it
    // is and reads as it did (playing or paused), and voices started meanwhile wait too. Pauses
    // set on single voices are kept through it. The null device is silent anyway.
    virtual void SetSilenced(bool /*silenced*/) {}
    // Once per frame with the real time since start-up.
    virtual void Update(double realTime) = 0;
};

class NullAudioDevice : public AudioDevice {
public:
    Voice Play(const std::string& clipPath, float lengthSeconds, bool loop, float volume) override;
    void Stop(Voice voice) override { m_Voices.erase(voice); }
    void SetPaused(Voice voice, bool paused) override;
    bool IsPlaying(Voice voice) const override;
    void Update(double realTime) override;
    size_t VoiceCount() const { return m_Voices.size(); }

private:
    struct VoiceState {
        std::string clip;
        double end;        // real time at which it stops (not looping, not paused)
        double remaining;  // while paused
        bool loop;
        bool paused;
    };
    std::unordered_map<Voice, VoiceState> m_Voices;
    Voice m_Next = 1;
};

}  // namespace engine
