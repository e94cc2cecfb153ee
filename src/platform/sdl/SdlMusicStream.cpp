/*
 * Streams one music track at a time from file bytes held in memory. Start gets the track from
 * Open, which loads and caches it on first use, then replaces whatever was playing. The mixer
 * itself holds the playing state, so the other calls go straight to it.
 */
#include "platform/sdl/SdlMusicStream.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/storage/Resources.h"

namespace engine {

Mix_Music* SdlMusicStream::Open(const std::string& path) {
    if (auto it = m_Tracks.find(path); it != m_Tracks.end()) {
        return it->second.music;
    }
    Track track;
    if (auto bytes = Resources::LoadBytes(path)) {
        // The bytes live on the heap so that their address stays the same when the Track is moved
        // into the map; the decoder keeps pointing at them.
        track.bytes = std::make_unique<std::string>(std::move(*bytes));
        SDL_RWops* rw =
            SDL_RWFromConstMem(track.bytes->data(), static_cast<int>(track.bytes->size()));
        track.music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (!track.music) {
            std::fprintf(stderr, "audio: music '%s' cannot be decoded (%s)\n", path.c_str(),
                         Mix_GetError());
        }
    } else {
        std::fprintf(stderr, "audio: music '%s' cannot be read\n", path.c_str());
    }
    if (!track.music) {
        track.bytes.reset();
    }
    // A failed track is stored with a null music, so it is not loaded or reported again.
    return m_Tracks.emplace(path, std::move(track)).first->second.music;
}

bool SdlMusicStream::Start(const std::string& path, bool loop, float volume, bool paused) {
    Mix_Music* music = Open(path);
    if (!music) {
        return false;
    }
    Mix_HaltMusic();
    const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    Mix_VolumeMusic(static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
    // Here the count is of whole plays, so 1 plays once, unlike the 0 used for channels.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        std::fprintf(stderr, "audio: cannot play music '%s' (%s)\n", path.c_str(), Mix_GetError());
        return false;
    }
    if (paused) {
        Mix_PauseMusic();
    }
    return true;
}

void SdlMusicStream::Halt() {
    Mix_HaltMusic();
}

void SdlMusicStream::SetPaused(bool paused) {
    (paused ? Mix_PauseMusic : Mix_ResumeMusic)();
}

bool SdlMusicStream::Playing() const {
    return Mix_PlayingMusic() != 0;
}

void SdlMusicStream::Clear() {
    if (m_Tracks.empty()) {
        return;  // nothing was ever started (and the mixer may be closed already)
    }
    Mix_HaltMusic();
    // Each decoder is freed before the map lets go of the bytes it reads.
    for (auto& [path, track] : m_Tracks) {
        if (track.music) {
            Mix_FreeMusic(track.music);
        }
    }
    m_Tracks.clear();
}

}  // namespace engine
