// The sound file header reader on any bytes: a WAV or Ogg Vorbis length, or a refusal; a
// length it gives is a finite, non-negative number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::AudioClip::Info info;
    std::string error;
    if (engine::AudioClip::ReadInfo(std::string_view(reinterpret_cast<const char*>(data), size),
                                    info, error) &&
        !(std::isfinite(info.length) && info.length >= 0.0f)) {
        std::abort();
    }
    return 0;
}
