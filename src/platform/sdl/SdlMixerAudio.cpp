#include "platform/sdl/SdlMixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/storage/Resources.h"
#include "platform/time/Time.h"

namespace engine {
namespace {

constexpr int kInitialChannels = 16;

}  // namespace

std::unique_ptr<SdlMixerAudio> SdlMixerAudio::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "audio: no sound device (%s); the game runs silent\n", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "audio: cannot open the sound device (%s); the game runs silent\n",
                     Mix_GetError());
        // Undoes the steps above in reverse, so a failed open leaves no audio subsystem running.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::unique_ptr<SdlMixerAudio>(new SdlMixerAudio());
}

SdlMixerAudio::SdlMixerAudio() {
    // Sized by what the mixer reports, not by what was asked for, so each index is a real channel.
    m_ChannelOwner.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
}

SdlMixerAudio::~SdlMixerAudio() {
    // The tracks must go while the mixer is open. The stream's own destructor runs after this body
    // and then finds nothing to free.
    m_Music.Clear();
    // No channel may still be reading a chunk when it is freed.
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : m_Clips) {
        if (chunk) {
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerAudio::Find(const std::string& clipPath) {
    // The path as given wins, then Ogg before WAV: "house/hit" tries "house/hit", "house/hit.ogg"
    // and "house/hit.wav".
    for (const char* ext : {"", ".ogg", ".wav"}) {
        const std::string candidate = clipPath + ext;
        if (Resources::IsSafeRelativePath(candidate) && Resources::Exists(candidate)) {
            return candidate;
        }
    }
    return {};
}

Mix_Chunk* SdlMixerAudio::Clip(const std::string& clipPath) {
    if (auto it = m_Clips.find(clipPath); it != m_Clips.end()) {
        return it->second;
    }
    Mix_Chunk* chunk = nullptr;
    const std::string found = Find(clipPath);
    if (found.empty()) {
        std::fprintf(stderr, "audio: clip '%s' not found; it plays as silence\n", clipPath.c_str());
    } else if (auto bytes = Resources::LoadBytes(found)) {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
        // The 1 makes the mixer close rw. The chunk holds its own decoded samples, so the file's
        // bytes may go at the end of this block.
        chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
        if (!chunk) {
            std::fprintf(stderr, "audio: clip '%s' cannot be decoded (%s); it plays as silence\n",
                         found.c_str(), Mix_GetError());
        }
    }
    // Failures are stored too, so a missing clip is searched for and reported once. The key is the
    // path as asked for, not the one found.
    m_Clips.emplace(clipPath, chunk);
    return chunk;
}

int SdlMixerAudio::StartChannel(Mix_Chunk* chunk, bool loop) {
    // The last argument counts repeats after the first play: 0 plays once, -1 loops without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel is busy (playing or paused): give the mixer more, then try again.
        const int more = std::max(kInitialChannels, ChannelCount() * 2);
        // The count at least doubles, 16 to 32 to 64, and the owner table grows with it; new
        // channels have no owner.
        m_ChannelOwner.resize(static_cast<size_t>(Mix_AllocateChannels(more)), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return channel;
}

bool SdlMixerAudio::StartMusic(Voice voice, const std::string& clipPath, bool loop, float volume) {
    const std::string found = Find(clipPath);
    // On false the voice tables are untouched, and Play goes on to try the clip as an ordinary
    // chunk.
    if (found.empty() || !m_Music.Start(found, loop, volume, m_Silenced)) {
        return false;
    }
    // The track that streamed before is over.
    if (m_MusicVoice != 0) {
        m_Voices.erase(m_MusicVoice);
    }
    m_MusicVoice = voice;
    return true;
}

AudioDevice::Voice SdlMixerAudio::Play(const std::string& clipPath, float lengthSeconds, bool loop,
                                       float volume) {
    const Voice voice = m_Next++;
    const double length = lengthSeconds > 0.0f ? lengthSeconds : 0.0;
    VoiceState state{-1, false, Time::RealTimeSinceStartup() + length, length, loop, false};
    if (lengthSeconds >= kStreamSeconds && StartMusic(voice, clipPath, loop, volume)) {
        state.music = true;
    } else if (Mix_Chunk* chunk = Clip(clipPath)) {
        const int channel = StartChannel(chunk, loop);
        if (channel >= 0 && static_cast<size_t>(channel) < m_ChannelOwner.size()) {
            // A channel that finished by itself still names its old voice: that voice is over.
            if (const Voice old = m_ChannelOwner[static_cast<size_t>(channel)]; old != 0) {
                // If voice 5 ended on channel 2 and voice 9 gets that channel before Update has
                // run, the entry of voice 5 is removed here.
                m_Voices.erase(old);
            }
            m_ChannelOwner[static_cast<size_t>(channel)] = voice;
            state.channel = channel;
            // NaN and infinity play at full volume; other values are clamped, so 0.5 becomes 64 of
            // the mixer's 128.
            const float v = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
            Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
            if (m_Silenced) {
                // A clip started while the device is silenced waits at its beginning until
                // SetSilenced(false).
                Mix_Pause(channel);
            }
        } else {
            std::fprintf(stderr, "audio: cannot play '%s' (%s)\n", clipPath.c_str(),
                         Mix_GetError());
        }
    }
    m_Voices.emplace(voice, state);
    return voice;
}

bool SdlMixerAudio::ChannelIsMine(const VoiceState& v, Voice voice) const {
    // The channel number alone proves nothing, as the mixer may have given the channel to a later
    // voice.
    return v.channel >= 0 && static_cast<size_t>(v.channel) < m_ChannelOwner.size() &&
           m_ChannelOwner[static_cast<size_t>(v.channel)] == voice;
}

void SdlMixerAudio::Stop(Voice voice) {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end()) {
        return;
    }
    if (ChannelIsMine(it->second, voice)) {
        Mix_HaltChannel(it->second.channel);
        // Clearing the owner keeps the freed channel from being matched to this voice again.
        m_ChannelOwner[static_cast<size_t>(it->second.channel)] = 0;
    } else if (it->second.music && voice == m_MusicVoice) {
        m_Music.Halt();
        m_MusicVoice = 0;
    }
    m_Voices.erase(it);
}

void SdlMixerAudio::SetPaused(Voice voice, bool paused) {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end() || it->second.paused == paused) {
        return;
    }
    VoiceState& v = it->second;
    // Recorded even while silenced, because SetSilenced reads it to decide which voices to resume.
    v.paused = paused;
    if (v.music) {
        if (voice == m_MusicVoice && !m_Silenced) {
            m_Music.SetPaused(paused);
        }
    } else if (ChannelIsMine(v, voice)) {
        // While silenced the channel stays held; the resume of the device lets it go.
        if (!m_Silenced) {
            (paused ? Mix_Pause : Mix_Resume)(v.channel);
        }
    } else if (v.channel < 0 && !m_Silenced) {
        // (While silenced, `remaining` already holds what is left, paused or not.)
        const double now = Time::RealTimeSinceStartup();
        if (paused) {
            v.remaining = v.end - now;
        } else {
            v.end = now + v.remaining;
        }
    }
}

bool SdlMixerAudio::IsPlaying(Voice voice) const {
    auto it = m_Voices.find(voice);
    if (it == m_Voices.end() || it->second.paused) {
        return false;
    }
    const VoiceState& v = it->second;
    if (v.music) {
        return voice == m_MusicVoice && m_Music.Playing();
    }
    if (v.channel < 0) {
        // While silenced, end is out of date, so remaining answers instead.
        return v.loop || (m_Silenced ? v.remaining > 0.0 : Time::RealTimeSinceStartup() < v.end);
    }
    // The mixer counts a paused channel as playing, so a voice held only by silencing still
    // answers true.
    return ChannelIsMine(v, voice) && Mix_Playing(v.channel) != 0;
}

void SdlMixerAudio::SetSilenced(bool silenced) {
    if (silenced == m_Silenced) {
        return;
    }
    m_Silenced = silenced;
    const double now = Time::RealTimeSinceStartup();
    for (auto& [voice, v] : m_Voices) {
        // A voice paused by its own call is already held, and must stay so when the device
        // resumes.
        if (v.paused) {
            continue;
        }
        if (v.music) {
            if (voice == m_MusicVoice) {
                m_Music.SetPaused(silenced);
            }
        } else if (ChannelIsMine(v, voice)) {
            (silenced ? Mix_Pause : Mix_Resume)(v.channel);
        } else if (v.channel < 0) {
            // Silent stand-ins hold on the real clock, which runs on in the background.
            if (silenced) {
                v.remaining = v.end - now;
            } else {
                v.end = now + v.remaining;
            }
        }
    }
}

void SdlMixerAudio::Update(double realTime) {
    for (auto it = m_Voices.begin(); it != m_Voices.end();) {
        VoiceState& v = it->second;
        bool over = false;
        if (v.music) {
            over = it->first != m_MusicVoice || !m_Music.Playing();
            if (over && it->first == m_MusicVoice) {
                m_MusicVoice = 0;
            }
        } else if (v.channel < 0) {
            over = !v.paused && !m_Silenced && !v.loop && realTime >= v.end;
        } else {
            over = !ChannelIsMine(v, it->first) || Mix_Playing(v.channel) == 0;
            if (over && ChannelIsMine(v, it->first)) {
                m_ChannelOwner[static_cast<size_t>(v.channel)] = 0;
            }
        }
        // erase returns the next entry, so removing a voice does not break the walk.
        it = over ? m_Voices.erase(it) : std::next(it);
    }
}

}  // namespace engine
