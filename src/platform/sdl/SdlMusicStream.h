#pragma once
// The one music track SDL_mixer decodes as it plays, a little ahead of the speaker, instead of
// holding the whole track as samples (a minute of 44.1 kHz stereo is about 11 MB; its Ogg
// file is about 1 MB). Only the file's bytes are kept, once per track, for the device's
// lifetime. Starting a track stops the one before; a loop starts over without a gap, as the
// decoder runs straight on from the end into the start.
//
// Main thread only. Needs an open mixer; Clear before the mixer closes.
#include <SDL_mixer.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class SdlMusicStream {
public:
    SdlMusicStream() = default;
    ~SdlMusicStream() { Clear(); }
    SdlMusicStream(const SdlMusicStream&) = delete;
    SdlMusicStream& operator=(const SdlMusicStream&) = delete;

    // Plays `path` (a content path with its extension) from its start; false, after a message
    // once per track, when it cannot be read or decoded, and then nothing streams.
    bool Start(const std::string& path, bool loop, float volume, bool paused);
    void Halt();
    void SetPaused(bool paused);
    // True from Start until the track ends or is halted, paused or not.
    bool Playing() const;
    // Halts and lets every track go.
    void Clear();

private:
    struct Track {
        std::unique_ptr<std::string> bytes;  // the decoder reads them while it plays
        Mix_Music* music = nullptr;          // nullptr: known to be unplayable
    };
    Mix_Music* Open(const std::string& path);

    std::unordered_map<std::string, Track> m_Tracks;
};

}  // namespace engine
