/*
 * Turns a content path into a shared clip that knows its length, channels and sample rate without
 * decoding any sound. Load normalises the path, picks an extension and asks the cache; on a miss
 * it passes the file's bytes to ReadInfo, which chooses the WAV or Ogg walker by the leading
 * bytes. A walker that fails returns false with a reason, and Load then builds a silent clip with
 * an empty path.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include "platform/render/AssetCache.h"

#include "platform/storage/Resources.h"

namespace engine {

namespace {

AssetCache<const AudioClip>& Cache() {
    static AssetCache<const AudioClip> cache;
    return cache;
}

// Builds the value byte by byte, so neither the host's byte order nor the alignment of p matters.
// The caller makes sure that four bytes are there.
uint32_t Le32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool ReadWav(const unsigned char* p, size_t n, AudioClip::Info& info, std::string& error) {
    uint32_t byteRate = 0;
    bool haveData = false;
    uint64_t dataBytes = 0;
    // Skips "RIFF", the four-byte size and "WAVE"; ReadInfo has already checked that these 12
    // bytes exist.
    size_t pos = 12;
    while (pos + 8 <= n) {
        const unsigned char* chunk = p + pos;
        const uint64_t size = Le32(chunk + 4);
        // Cannot wrap below zero, because the loop condition guarantees the 8 header bytes.
        const uint64_t avail = n - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the declared size and the bytes really present must cover the 16 bytes read
            // from here on.
            if (size < 16 || avail < 16) {
                error = "its format chunk is too short";
                return false;
            }
            info.channels = Le16(chunk + 10);
            info.frequency = static_cast<int>(Le32(chunk + 12));
            byteRate = Le32(chunk + 16);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A stream that was cut short, or written with an unknown size, plays what is there.
            dataBytes = size < avail ? size : avail;
            haveData = true;
        }
        // RIFF chunks are padded to an even length, so a chunk of 5 bytes advances by 8 + 5 + 1 =
        // 14. Taking the smaller size keeps an oversized chunk from jumping far past the end.
        pos += 8 + static_cast<size_t>(size < avail ? size : avail) + (size & 1);
    }
    if (byteRate == 0 || info.channels == 0 || info.frequency <= 0) {
        error = "it has no usable format chunk";
        return false;
    }
    if (!haveData) {
        error = "it has no data chunk";
        return false;
    }
    // Example: 176400 data bytes at 88200 bytes per second last 2 seconds. The check above rules
    // out a byte rate of 0.
    info.length = static_cast<float>(static_cast<double>(dataBytes) / byteRate);
    return true;
}

// Walks whole pages and takes the length from the last granule position, which in Vorbis counts
// samples per channel: 96000 at 48000 Hz is 2 seconds.
bool ReadOgg(const unsigned char* p, size_t n, AudioClip::Info& info, std::string& error) {
    size_t pos = 0;
    bool first = true;
    uint32_t serial = 0;
    int64_t lastGranule = -1;
    while (pos + 27 <= n && std::memcmp(p + pos, "OggS", 4) == 0) {
        const unsigned char* page = p + pos;
        const size_t segments = page[26];
        if (pos + 27 + segments > n) {
            break;
        }
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) {
            // The segment table holds one length byte per segment; their sum is the size of the
            // page body.
            body += page[27 + i];
        }
        const unsigned char* packet = page + 27 + segments;
        if (pos + 27 + segments + body > n) {
            break;  // a truncated last page: the length is what the whole pages say
        }
        const uint32_t pageSerial = Le32(page + 14);
        if (first) {
            first = false;
            serial = pageSerial;
            // The Vorbis identification header: type 1, "vorbis", version, channels, rate.
            if (body < 16 || packet[0] != 1 || std::memcmp(packet + 1, "vorbis", 6) != 0) {
                error = "it is not Ogg Vorbis";
                return false;
            }
            info.channels = packet[11];
            info.frequency = static_cast<int>(Le32(packet + 12));
        } else if (pageSerial == serial) {
            const int64_t granule =
                static_cast<int64_t>(uint64_t{Le32(page + 6)} | (uint64_t{Le32(page + 10)} << 32));
            // A position of -1 marks a page on which no packet ends, so the last real position is
            // kept.
            if (granule >= 0) {
                lastGranule = granule;
            }
        }
        pos += 27 + segments + body;
    }
    if (first) {
        error = "it has no Ogg page";
        return false;
    }
    if (info.channels == 0 || info.frequency <= 0 || lastGranule < 0) {
        error = "its Vorbis stream has no length";
        return false;
    }
    info.length = static_cast<float>(static_cast<double>(lastGranule) / info.frequency);
    return true;
}

// "sound/s_touch" -> "sounds/s_touch"; the extension is left to Load.
std::string SoundPath(std::string_view path) {
    std::string rel(path);
    for (const char* prefix : {"sounds/", "sound/"}) {
        if (rel.rfind(prefix, 0) == 0) {
            rel.erase(0, std::strlen(prefix));
            break;
        }
    }
    return "sounds/" + rel;
}

// Other suffixes do not count: "s_hit.2" has the extension ".2", so Load still appends one.
bool HasExtension(const std::string& rel) {
    const std::string ext = std::filesystem::path(rel).extension().string();
    return ext == ".wav" || ext == ".ogg";
}

}  // namespace

bool AudioClip::ReadInfo(std::string_view bytes, Info& info, std::string& error) {
    info = Info{};
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    if (n >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0) {
        return ReadWav(p, n, info, error);
    }
    if (n >= 4 && std::memcmp(p, "OggS", 4) == 0) {
        return ReadOgg(p, n, info, error);
    }
    error = "it is neither WAV nor Ogg";
    return false;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view path) {
    const std::string base = SoundPath(path);
    std::string rel = base;
    if (!HasExtension(base)) {
        rel = Resources::Exists(base + ".wav") ? base + ".wav" : base + ".ogg";
    }
    const std::string key = Resources::Resolve(rel).string();
    if (std::shared_ptr<const AudioClip> known; Cache().Find(key, known)) {
        return known;
    }
    const std::string name = std::filesystem::path(base).stem().string();
    Info info;
    std::string found;
    if (auto bytes = Resources::LoadBytes(rel)) {
        std::string error;
        if (ReadInfo(*bytes, info, error)) {
            found = rel;
        } else {
            std::fprintf(stderr, "audio: %s is not playable (%s); it stays silent\n", rel.c_str(),
                         error.c_str());
            // ReadInfo may have filled in some fields before it failed; clearing them gives the
            // silent clip length 0.
            info = Info{};
        }
    } else if (!key.empty()) {
        std::fprintf(stderr, "audio: sound %s is missing; it stays silent\n", base.c_str());
    }
    auto clip = std::make_shared<const AudioClip>(name, found, info);
    // Silent clips are cached as well, under the same key as playable ones.
    Cache().Insert(key, clip);
    return clip;
}

void AudioClip::ClearCache() {
    Cache().Clear();
}

}  // namespace engine
