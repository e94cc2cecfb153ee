// Every sound the game plays by name is in the game scene, and its file is there, at 44.1 kHz
// and actually audible; the music loops are long stereo tracks.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/SceneFileFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

using engine::GameObject;
using engine::Resources;

namespace {

// The names the game's code plays below "/z_list".
std::vector<std::string> EffectNames() {
    // 27 fixed names, then hitmon0 to hitmon9 and combo0 to combo11, 49 in all. The test checks
    // only what is listed here, so a new effect needs its name added.
    std::vector<std::string> names = {
        "refillcoin",    "coindrop", "5coin",       "bigcoin",   "shot",        "doubleshot",
        "multishot",     "nocoin",   "fallfront",   "getitem",   "dropitem",    "dropfigure",
        "getfigure",     "getboss",  "monexp",      "bossmode",  "useitem",     "sideup",
        "sidedn",        "levelup",  "puzzlestart", "puzzlehit", "jackpotmode", "rouletterot",
        "jackpotresult", "curopen",  "curclose"};
    for (int k = 0; k < 10; ++k) {
        names.push_back("hitmon" + std::to_string(k));
    }
    for (int n = 0; n < 12; ++n) {
        names.push_back("combo" + std::to_string(n));
    }
    return names;
}

// Samples in -1..1, all channels interleaved; empty when the file cannot be decoded.
std::vector<float> Decode(const std::string& bytes) {
    std::vector<float> out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // A RIFF header takes 12 bytes, and the length is tested before the tag is read. Data without
    // the tag goes to the Vorbis decoder below.
    if (bytes.size() >= 12 && std::memcmp(p, "RIFF", 4) == 0) {
        auto u32 = [&](size_t at) {
            // Puts together a little-endian number: bytes 44 AC 00 00 in hex give 44100. The top
            // byte is made unsigned first, so shifting it by 24 cannot overflow a signed int.
            return static_cast<uint32_t>(p[at] | p[at + 1] << 8 | p[at + 2] << 16 |
                                         static_cast<uint32_t>(p[at + 3]) << 24);
        };
        int bits = 0;
        // Walks the chunks that follow the header, going on only while a full 8-byte chunk header
        // is left.
        for (size_t at = 12; at + 8 <= bytes.size();) {
            const uint32_t size = u32(at + 4);
            if (std::memcmp(p + at, "fmt ", 4) == 0 && at + 24 <= bytes.size()) {
                // The bit depth sits 14 bytes into the format chunk's body, 22 from the chunk's
                // start. It has to be read before the data chunk, which is skipped while bits is
                // not 16.
                bits = p[at + 22] | p[at + 23] << 8;
            } else if (std::memcmp(p + at, "data", 4) == 0 && bits == 16) {
                // Cut to the end of the file, so a chunk that claims more than is there yields the
                // samples present.
                const size_t end = std::min(bytes.size(), at + 8 + size);
                for (size_t i = at + 8; i + 1 < end; i += 2) {
                    // The cast to int16_t brings back the sign: bytes 00 80 become -32768 and so
                    // -1.0, while the highest value, 32767, stays just below 1.
                    out.push_back(static_cast<int16_t>(p[i] | p[i + 1] << 8) / 32768.0f);
                }
                return out;
            }
            // Chunks are padded to an even length: a body of 5 bytes moves on by 8 + 5 + 1 = 14.
            at += 8 + size + (size & 1);
        }
        return out;
    }
    int channels = 0;
    int rate = 0;
    short* pcm = nullptr;
    // The result counts frames, each with one sample per channel, so the loop below runs to frames
    // * channels. A failure gives a negative number and leaves out empty.
    const int frames =
        stb_vorbis_decode_memory(p, static_cast<int>(bytes.size()), &channels, &rate, &pcm);
    if (frames > 0 && pcm) {
        out.reserve(static_cast<size_t>(frames) * static_cast<size_t>(channels));
        for (int i = 0; i < frames * channels; ++i) {
            out.push_back(pcm[i] / 32768.0f);
        }
    }
    // The decoder allocates the samples with malloc, so they are released with free, which also
    // accepts the null left by a failed decode.
    std::free(pcm);
    return out;
}

// A clip that exists, is 44.1 kHz, and has a peak and a loudness a player would hear.
::testing::AssertionResult Audible(const std::string& clipPath) {
    const auto clip = engine::AudioClip::Load(clipPath);
    // The clip's empty path is what tells here that no file was found for the name.
    if (clip->Path().empty()) {
        return ::testing::AssertionFailure() << clipPath << ": no playable file";
    }
    if (clip->Frequency() != 44100) {
        return ::testing::AssertionFailure()
               << clip->Path() << ": " << clip->Frequency() << " Hz, not 44100";
    }
    const auto bytes = Resources::LoadBytes(clip->Path());
    const std::vector<float> samples = bytes ? Decode(*bytes) : std::vector<float>{};
    if (samples.empty()) {
        return ::testing::AssertionFailure() << clip->Path() << ": does not decode";
    }
    // Summed in double, since a long track adds up millions of small squares.
    double sum = 0.0;
    float peak = 0.0f;
    for (float s : samples) {
        sum += static_cast<double>(s) * s;
        peak = std::max(peak, std::fabs(s));
    }
    const double rms = std::sqrt(sum / static_cast<double>(samples.size()));
    // Both limits are needed: one click of 0.5 in a million silent samples passes on peak, but its
    // rms is only 0.0005.
    if (peak < 0.1f || rms < 0.01) {
        return ::testing::AssertionFailure()
               << clip->Path() << ": near silent (peak " << peak << ", rms " << rms << ")";
    }
    // Full scale counts as clipping: 32767 / 32768 is above the limit, and 32735 is the highest
    // positive sample that passes.
    if (peak > 0.999f) {
        return ::testing::AssertionFailure() << clip->Path() << ": clips (peak " << peak << ")";
    }
    return ::testing::AssertionSuccess();
}

// Returns an empty string for a null object, a missing source, and no clip or more than one, so
// callers can pass a lookup's result straight in and test once.
std::string ClipOf(GameObject* g) {
    auto* source = g ? g->GetComponent<engine::AudioSource>() : nullptr;
    if (!source) {
        return {};
    }
    const auto clip = TextFields(*source).Get("clip");
    return clip.size() == 1 ? clip[0] : std::string{};
}

using SoundContent = SceneFileFixture;

// A missing object or clip ends the test at once, while a clip that fails the audio check is
// reported and the rest are still tried.
TEST_F(SoundContent, EveryEffectTheGamePlaysIsThereAndAudible) {
    for (const std::string& name : EffectNames()) {
        GameObject* g = Find("/z_list/" + name);
        ASSERT_NE(g, nullptr) << "no sound object " << name;
        const std::string clip = ClipOf(g);
        ASSERT_FALSE(clip.empty()) << g->Path() << " has no clip";
        EXPECT_TRUE(Audible(clip)) << name;
    }
    // Checked by its path because it is not among the names looked up below /z_list.
    EXPECT_TRUE(Audible("sound/s_touch")) << "the button click";
}

TEST_F(SoundContent, MusicIsLongStereoAndAudible) {
    for (const char* music : {"/bgm", "/bossbgm"}) {
        const std::string clip = ClipOf(Find(music));
        ASSERT_FALSE(clip.empty()) << music;
        EXPECT_TRUE(Audible(clip)) << music;
        // Loaded again for the channel count and length, which Audible does not look at.
        const auto info = engine::AudioClip::Load(clip);
        EXPECT_EQ(info->Channels(), 2) << music;
        EXPECT_GE(info->Length(), 60.0f) << music;
    }
}

}  // namespace
