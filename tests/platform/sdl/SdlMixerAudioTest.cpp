// The SDL_mixer device on SDL's dummy sound driver, which plays (silently) in real time, so
// voices end when their clip does.
#include "platform/sdl/SdlMixerAudio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/storage/Resources.h"
#include "platform/time/Time.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr double kClipSeconds = 0.15;

void WriteLe(std::ofstream& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

// A mono 16-bit tone, as the sound generator writes them.
void WriteWav(const fs::path& file, double seconds) {
    const uint32_t rate = 22050;
    const auto samples = static_cast<uint32_t>(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    WriteLe(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    WriteLe(out, 16, 4);
    WriteLe(out, 1, 2);  // PCM
    WriteLe(out, 1, 2);  // mono
    WriteLe(out, rate, 4);
    WriteLe(out, rate * 2, 4);
    WriteLe(out, 2, 2);
    WriteLe(out, 16, 2);
    out.write("data", 4);
    WriteLe(out, samples * 2, 4);
    for (uint32_t i = 0; i < samples; ++i) {
        WriteLe(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.1))), 2);
    }
}

class SdlMixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_Root = fs::path(PUSHER_TEST_TMP) / ("mixer." + std::to_string(::getpid()));
        fs::create_directories(m_Root / "sound");
        WriteWav(m_Root / "sound" / "beep.wav", kClipSeconds);
        std::ofstream(m_Root / "sound" / "broken.wav") << "RIFF, but not really";
        Resources::SetRoot(m_Root);
        Time::Reset();
        m_Audio = SdlMixerAudio::Open();
        ASSERT_NE(m_Audio, nullptr);
    }
    void TearDown() override {
        m_Audio.reset();
        Resources::SetRoot({});
        fs::remove_all(m_Root);
    }
    // Real time passes on the clock and the engine's frame clock; the device is told, as the
    // engine does once a frame.
    void Wait(double seconds) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        Advance(seconds);
    }
    void Advance(double seconds) {
        Time::BeginFrame(static_cast<float>(seconds));
        m_Audio->Update(Time::RealTimeSinceStartup());
    }

    fs::path m_Root;
    std::unique_ptr<SdlMixerAudio> m_Audio;
};

TEST_F(SdlMixerAudioTest, OverlappingPlaysEachGetAVoiceAndEndWithTheClip) {
    const auto a = m_Audio->Play("sound/beep", 0.15f, false, 1.0f);  // extension found
    const auto b = m_Audio->Play("sound/beep.wav", 0.15f, false, 0.5f);
    const auto c = m_Audio->Play("sound/beep", 0.15f, false, 1.0f);
    EXPECT_NE(a, b);
    EXPECT_NE(b, c);
    EXPECT_TRUE(m_Audio->IsPlaying(a));
    EXPECT_TRUE(m_Audio->IsPlaying(b));
    EXPECT_TRUE(m_Audio->IsPlaying(c));
    Wait(kClipSeconds + 0.25);
    EXPECT_FALSE(m_Audio->IsPlaying(a));
    EXPECT_FALSE(m_Audio->IsPlaying(b));
    EXPECT_FALSE(m_Audio->IsPlaying(c));
    EXPECT_EQ(m_Audio->VoiceCount(), 0u);
    // A finished voice's handle stays dead when its channel is reused.
    const auto d = m_Audio->Play("sound/beep", 0.15f, false, 1.0f);
    EXPECT_TRUE(m_Audio->IsPlaying(d));
    EXPECT_FALSE(m_Audio->IsPlaying(a));
    m_Audio->Stop(a);
    EXPECT_TRUE(m_Audio->IsPlaying(d));
}

TEST_F(SdlMixerAudioTest, MoreVoicesThanChannelsGrowsTheMixer) {
    const int before = m_Audio->ChannelCount();
    std::vector<AudioDevice::Voice> voices;
    for (int i = 0; i < before + 5; ++i) {
        voices.push_back(m_Audio->Play("sound/beep", 0.15f, true, 1.0f));
    }
    EXPECT_GT(m_Audio->ChannelCount(), before);
    for (auto v : voices) {
        EXPECT_TRUE(m_Audio->IsPlaying(v));
    }
}

TEST_F(SdlMixerAudioTest, LoopPauseAndStop) {
    const auto v = m_Audio->Play("sound/beep", 0.15f, true, 1.0f);
    Wait(kClipSeconds + 0.15);
    EXPECT_TRUE(m_Audio->IsPlaying(v)) << "a loop outlives its clip";
    m_Audio->SetPaused(v, true);
    EXPECT_FALSE(m_Audio->IsPlaying(v));
    Wait(0.05);
    m_Audio->SetPaused(v, false);
    EXPECT_TRUE(m_Audio->IsPlaying(v));
    m_Audio->Stop(v);
    EXPECT_FALSE(m_Audio->IsPlaying(v));
    m_Audio->Stop(v);  // twice is harmless
    m_Audio->SetPaused(v, false);
    EXPECT_FALSE(m_Audio->IsPlaying(v));
}

// In the background every voice holds; back again, each goes on as it was, and one the game
// had paused itself stays paused.
TEST_F(SdlMixerAudioTest, SilencedDeviceHoldsEveryVoiceAndKeepsTheGamesPauses) {
    // SDL_mixer marks a pause with the tick count, which reads 0 (not paused) in the first
    // millisecond after the sound system starts.
    Wait(0.01);
    testing::internal::CaptureStderr();  // the missing clip's note
    for (const char* clip : {"sound/beep", "sound/nothing"}) {
        const auto running = m_Audio->Play(clip, 0.15f, false, 1.0f);
        const auto paused = m_Audio->Play(clip, 0.15f, false, 1.0f);
        m_Audio->SetPaused(paused, true);
        m_Audio->SetSilenced(true);
        const auto late = m_Audio->Play(clip, 0.15f, false, 1.0f);
        Wait(kClipSeconds + 0.25);
        EXPECT_TRUE(m_Audio->IsPlaying(running)) << clip << ": held, not ended";
        EXPECT_TRUE(m_Audio->IsPlaying(late)) << clip << ": started silenced, waits";
        EXPECT_FALSE(m_Audio->IsPlaying(paused)) << clip;
        m_Audio->SetPaused(paused, false);  // the game lets it go while the device is silenced
        m_Audio->SetPaused(paused, true);
        m_Audio->SetSilenced(false);
        EXPECT_TRUE(m_Audio->IsPlaying(running)) << clip;
        Wait(kClipSeconds + 0.25);
        EXPECT_FALSE(m_Audio->IsPlaying(running)) << clip << ": played the rest of its length";
        EXPECT_FALSE(m_Audio->IsPlaying(late)) << clip;
        m_Audio->SetPaused(paused, false);
        EXPECT_TRUE(m_Audio->IsPlaying(paused)) << clip << ": its pause held through the return";
        m_Audio->Stop(paused);
    }
    testing::internal::GetCapturedStderr();
}

TEST_F(SdlMixerAudioTest, MissingAndBrokenClipsPlaySilenceForTheirLength) {
    for (const char* clip : {"sound/nothing", "sound/broken", "../outside"}) {
        testing::internal::CaptureStderr();
        const auto first = m_Audio->Play(clip, 0.2f, false, 1.0f);
        const auto second = m_Audio->Play(clip, 0.2f, false, 1.0f);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("silence"), std::string::npos) << clip << ": " << said;
        EXPECT_EQ(said.find("silence"), said.rfind("silence")) << clip << ": one message";
        EXPECT_TRUE(m_Audio->IsPlaying(first)) << clip;
        Advance(0.1);
        EXPECT_TRUE(m_Audio->IsPlaying(second)) << clip;
        m_Audio->SetPaused(second, true);
        Advance(0.15);
        EXPECT_FALSE(m_Audio->IsPlaying(first)) << clip;
        EXPECT_FALSE(m_Audio->IsPlaying(second)) << clip << ": paused";
        m_Audio->SetPaused(second, false);
        EXPECT_TRUE(m_Audio->IsPlaying(second)) << clip << ": the rest of its length";
        Advance(0.15);
        EXPECT_FALSE(m_Audio->IsPlaying(first)) << clip;
        EXPECT_FALSE(m_Audio->IsPlaying(second)) << clip;
    }
}

// A long clip (the music) streams instead of being decoded whole: here the short beep, said
// to be long, so it goes the music's way. One stream is heard at a time: the newer track ends
// the older one, as the game switches from its tune to the boss tune.
TEST_F(SdlMixerAudioTest, LongClipsStreamOneAtATime) {
    const float longClip = SdlMixerAudio::kStreamSeconds;
    const auto once = m_Audio->Play("sound/beep", longClip, false, 1.0f);
    EXPECT_TRUE(m_Audio->IsPlaying(once));
    Wait(kClipSeconds + 0.25);
    EXPECT_FALSE(m_Audio->IsPlaying(once)) << "the stream ended with the file";
    EXPECT_EQ(m_Audio->VoiceCount(), 0u);

    const auto tune = m_Audio->Play("sound/beep", longClip, true, 0.5f);
    const auto effect = m_Audio->Play("sound/beep", 0.15f, true, 1.0f);  // decoded, on a channel
    Wait(kClipSeconds + 0.15);
    EXPECT_TRUE(m_Audio->IsPlaying(tune)) << "a streamed loop starts over";
    m_Audio->SetPaused(tune, true);
    EXPECT_FALSE(m_Audio->IsPlaying(tune));
    m_Audio->SetPaused(tune, false);
    EXPECT_TRUE(m_Audio->IsPlaying(tune));
    m_Audio->SetSilenced(true);
    Wait(0.05);
    EXPECT_TRUE(m_Audio->IsPlaying(tune)) << "held in the background";
    m_Audio->SetSilenced(false);

    const auto boss = m_Audio->Play("sound/beep.wav", longClip, true, 1.0f);
    EXPECT_TRUE(m_Audio->IsPlaying(boss));
    EXPECT_FALSE(m_Audio->IsPlaying(tune)) << "the newer track took the stream";
    EXPECT_TRUE(m_Audio->IsPlaying(effect)) << "effects are not music";
    m_Audio->Stop(tune);  // an ended track's stop leaves the new one alone
    EXPECT_TRUE(m_Audio->IsPlaying(boss));
    m_Audio->Stop(boss);
    EXPECT_FALSE(m_Audio->IsPlaying(boss));

    testing::internal::CaptureStderr();
    const auto broken = m_Audio->Play("sound/broken", longClip, false, 1.0f);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("silence"), std::string::npos) << said;
    EXPECT_TRUE(m_Audio->IsPlaying(broken)) << "silence for its length, as any broken clip";
}

}  // namespace
