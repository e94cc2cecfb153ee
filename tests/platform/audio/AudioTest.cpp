// Audio clips by path with their lengths, and sources that play for that long headless.
#include "platform/audio/AudioSource.h"

#include "platform/time/Time.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Writes the lowest byte first, as both WAV and Ogg expect: 0x12345678 becomes 78 56 34 12.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}
void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// A PCM WAV of `seconds` of silence; `declared` overrides the data chunk's size field.
std::string Wav(float seconds, int rate = 8000, int channels = 1, int64_t declared = -1) {
    // Whole frames times two bytes a sample times the channels: 0.5 s at 8000 Hz in mono is 4000
    // frames and 8000 bytes.
    const uint32_t bytes = static_cast<uint32_t>(seconds * rate) * 2u * channels;
    std::string s = "RIFF";
    Put32(s, 36 + bytes);
    s += "WAVEfmt ";
    // The format chunk has 16 bytes: PCM as 1, channels, rate, bytes per second, bytes per frame
    // and bits per sample.
    Put32(s, 16);
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(channels));
    Put32(s, static_cast<uint32_t>(rate));
    Put32(s, static_cast<uint32_t>(rate * 2 * channels));
    Put16(s, static_cast<uint16_t>(2 * channels));
    Put16(s, 16);
    s += "LIST";  // a chunk the reader must step over
    // The size is odd on purpose. RIFF pads chunks to an even length without counting the pad
    // byte, so 3 is declared and 4 bytes follow. A reader that forgets the padding would look for
    // the data chunk one byte too early.
    Put32(s, 3);
    s += std::string("abc\0", 4);
    s += "data";
    // The declared size is a 64-bit value so that 0xFFFFFFFF can be passed and still differ from
    // the default of -1, which means the true size.
    Put32(s, declared >= 0 ? static_cast<uint32_t>(declared) : bytes);
    return s + std::string(bytes, '\0');
}

// Builds one Ogg page around a body that holds a single packet. The 64-bit granule goes out as two
// halves, low half first. The body must stay under 65025 bytes, as the number of segments has to
// fit in one byte.
std::string OggPage(uint64_t granule, uint32_t serial, const std::string& body) {
    std::string s = "OggS";
    s.push_back('\0');
    s.push_back('\0');
    Put32(s, static_cast<uint32_t>(granule));
    Put32(s, static_cast<uint32_t>(granule >> 32));
    Put32(s, serial);
    Put32(s, 0);  // sequence
    Put32(s, 0);  // checksum: not checked by the length reader
    // A packet is cut into segments of 255 bytes and ends with a shorter one, which may be 0. A
    // body of 300 bytes gives the two entries 255 and 45.
    s.push_back(static_cast<char>(body.size() / 255 + 1));
    for (size_t i = 0; i < body.size() / 255; ++i) {
        s.push_back(static_cast<char>(255));
    }
    s.push_back(static_cast<char>(body.size() % 255));
    return s + body;
}

// Makes just enough of a stereo Vorbis stream for its length to be read: the length is the last
// granule of stream 7 divided by the rate. The page with all bits set and the page of stream 8 are
// traps, as neither granule may be taken for the end. The bodies are filler, so nothing here can
// be decoded.
std::string Ogg(uint64_t lastGranule, int rate) {
    std::string id("\x01vorbis", 7);
    Put32(id, 0);
    id.push_back(2);
    Put32(id, static_cast<uint32_t>(rate));
    id += std::string(14, '\0');
    return OggPage(0, 7, id) + OggPage(0, 7, std::string(40, 'c')) +
           OggPage(lastGranule / 2, 7, std::string(300, 'a')) +
           OggPage(~uint64_t{0}, 7, std::string(10, 'p')) +  // no granule on this page
           OggPage(999999999, 8, std::string(5, 'x')) +      // another stream's page
           OggPage(lastGranule, 7, std::string(20, 'a'));
}

class AudioTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Assets = std::make_unique<AssetsDir>("audio");
        m_Assets->Write("sounds/s_touch.wav", Wav(0.5f));
        // 55125 samples at 44100 Hz are 1.25 s.
        m_Assets->Write("sounds/bgm.ogg", Ogg(55125, 44100));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        m_Assets.reset();
        // Clips are cached by path. Without this a later test could get a clip whose file belonged
        // to this one.
        AudioClip::ClearCache();
    }
    // The path must name an object that exists, as the result of Find is used unchecked.
    AudioSource* Source(const char* name) {
        return SceneManager::Get().Find(name)->GetComponent<AudioSource>();
    }
    std::unique_ptr<AssetsDir> m_Assets;
};

TEST_F(AudioTest, ClipsLoadByPathWithTheirLength) {
    // The path may say sound for the folder sounds and leave out the extension; the clip reports
    // the path that was really found. A bare name such as bgm works too.
    const auto touch = AudioClip::Load("sound/s_touch");
    EXPECT_EQ(touch->Path(), "sounds/s_touch.wav");
    EXPECT_EQ(touch->Name(), "s_touch");
    EXPECT_FLOAT_EQ(touch->Length(), 0.5f);
    EXPECT_EQ(touch->Frequency(), 8000);
    // Equal pointers: both spellings of the path lead to the same clip.
    EXPECT_EQ(AudioClip::Load("sounds/s_touch.wav"), touch);
    const auto bgm = AudioClip::Load("bgm");
    EXPECT_EQ(bgm->Path(), "sounds/bgm.ogg");
    EXPECT_FLOAT_EQ(bgm->Length(), 1.25f);
    EXPECT_EQ(bgm->Channels(), 2);
}

TEST_F(AudioTest, SourceIsPlayingForItsClipsLengthOfRealTime) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [{"name": "z_list", "children": [
        {"name": "coindrop", "components": [{"type": "AudioSource", "clip": "sound/s_touch"}]}]}]})"));
    AudioSource* src = Source("/z_list/coindrop");
    EXPECT_FALSE(src->IsPlaying());
    src->Play();
    EXPECT_TRUE(src->IsPlaying());
    Time::SetTimeScale(0.0f);  // sounds run on real time
    // The clip lasts 0.5 s, which is 30 frames at 60 a second. It still plays after 29 and has
    // ended after one more.
    Frames(29);
    EXPECT_TRUE(src->IsPlaying());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
    // Played again from a frame's middle: the whole length from that frame on.
    Frames(3);
    src->Play();
    Frames(29);
    EXPECT_TRUE(src->IsPlaying());
    Frames(1);
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioTest, PauseKeepsTheRestAndPlayGoesOnFromIt) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "bgm", "components": [{"type": "AudioSource", "clip": "bgm", "volume": 3}]}]})"));
    AudioSource* src = Source("/bgm");
    EXPECT_FLOAT_EQ(src->Volume(), 1.0f);  // clamped
    src->Play();
    // 30 of the clip's 75 frames are used up here, which leaves 45. The 300 frames of pause that
    // follow must not count.
    Frames(30);
    src->Pause();
    EXPECT_FALSE(src->IsPlaying());
    EXPECT_TRUE(src->IsPaused());
    Frames(300);
    src->Play();  // resumes: 0.75 s left
    EXPECT_TRUE(src->IsPlaying());
    // 44 of the 45 remaining frames, so it still plays. Two more frames pass the end, where one
    // would land right on it.
    Frames(44);
    EXPECT_TRUE(src->IsPlaying());
    Frames(2);
    EXPECT_FALSE(src->IsPlaying());
    src->Pause();  // nothing sounds: nothing to pause
    EXPECT_FALSE(src->IsPaused());
    src->Play();
    Frames(10);
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioTest, LoopingSourcesPlayUntilStoppedOrDisabled) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "bossbgm", "components": [{"type": "AudioSource", "clip": "bgm", "loop": true,
                                            "playOnAwake": true}]}]})"));
    AudioSource* src = Source("/bossbgm");
    EXPECT_TRUE(src->IsPlaying());
    // 600 frames are 10 s, or eight rounds of the 1.25 s clip.
    Frames(600);
    EXPECT_TRUE(src->IsPlaying());
    src->GetGameObject()->SetActive(false);
    EXPECT_FALSE(src->IsPlaying());
    src->GetGameObject()->SetActive(true);  // plays on becoming active
    EXPECT_TRUE(src->IsPlaying());
}

TEST_F(AudioTest, CopiesGetVoicesOfTheirOwn) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "hitmon0", "components": [{"type": "AudioSource", "clip": "s_touch.wav"}]}]})"));
    AudioSource* first = Source("/hitmon0");
    first->Play();
    // The copy is made while the first source is a third of the way through its 30 frames. It
    // takes over the clip but not the playing, so it starts silent.
    Frames(10);
    AudioSource* second = Instantiate(first->GetGameObject())->GetComponent<AudioSource>();
    EXPECT_FALSE(second->IsPlaying());
    second->Play();
    EXPECT_TRUE(first->IsPlaying());
    Frames(20);  // the first has ended, the second has 10 frames left
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_TRUE(second->IsPlaying());
    // Destroyed while it still sounds; the frame after it lets the engine run on without the
    // source.
    Destroy(second->GetGameObject());
    Frames(1);
}

TEST_F(AudioTest, BadOrMissingSoundsAreSilentWithAMessage) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* message;
    };
    // The RIFF header takes 12 bytes and the format chunk 24, so the cut falls right behind a good
    // format chunk.
    const std::string noData = Wav(0.1f).substr(0, 36);
    // Byte strings that contain zeros are given with their length, as they would end at the first
    // zero otherwise. In the last row the first page takes 58 bytes, so cutting at 80 leaves a
    // whole identification header and a second page broken off inside its own header.
    const Case cases[] = {
        {"text.wav", "hello, not a sound", "neither WAV nor Ogg"},
        {"nofmt.wav", std::string("RIFF\x04\0\0\0WAVE", 12), "no usable format chunk"},
        {"nodata.wav", noData, "no data chunk"},
        {"opus.ogg", OggPage(0, 1, std::string("OpusHead\x01\x02\0\0\x80\xbb\0\0\0\0\0", 19)),
         "not Ogg Vorbis"},
        {"nolength.ogg", Ogg(0, 44100).substr(0, 80), "no length"},
    };
    for (const Case& c : cases) {
        m_Assets->Write(std::string("sounds/") + c.file, c.bytes);
        testing::internal::CaptureStderr();
        const auto clip = AudioClip::Load(std::string("sound/") + c.file);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.file << ": " << err;
        // A broken file still gives a clip, so callers need not handle a null. Its length of zero
        // is what marks it as silent.
        EXPECT_FLOAT_EQ(clip->Length(), 0.0f) << c.file;
    }
    // A missing sound is reported when the scene loads and does not make the loading fail.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "a", "components": [{"type": "AudioSource", "clip": "sound/none"}]}]})"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("sounds/none is missing"),
              std::string::npos);
    AudioSource* src = Source("/a");
    src->Play();
    EXPECT_FALSE(src->IsPlaying());
}

TEST_F(AudioTest, ACutShortWavPlaysWhatIsThere) {
    // The header claims 0xFFFFFFFF bytes but 8000 follow. At 4 bytes a frame and 8000 frames a
    // second that is 0.25 s, so the length must come from the bytes present.
    m_Assets->Write("sounds/cut.wav", Wav(0.25f, 8000, 2, 0xFFFFFFFF));
    EXPECT_FLOAT_EQ(AudioClip::Load("cut")->Length(), 0.25f);
}

}  // namespace

namespace {

// Counts what the engine tells its sound device about the background.
class SilenceProbe : public NullAudioDevice {
public:
    explicit SilenceProbe(std::vector<bool>& calls) : m_Calls(calls) {}
    void SetSilenced(bool silenced) override { m_Calls.push_back(silenced); }

private:
    // Belongs to the test, as the engine owns the probe and the test could not read a list inside
    // it. The vector must outlive the probe.
    std::vector<bool>& m_Calls;
};

TEST_F(AudioTest, TheBackgroundSilencesTheDeviceOnceUntilTheReturn) {
    std::vector<bool> calls;
    GetEngine().SetAudio(std::make_unique<SilenceProbe>(calls));
    GetEngine().Pause();
    GetEngine().Pause();  // a second notice of the same pause
    Frames(3);
    // Two notices and three frames in the background give a single call; the device hears of
    // changes only.
    EXPECT_EQ(calls, std::vector<bool>({true}));
    GetEngine().Resume();
    GetEngine().Resume();
    EXPECT_EQ(calls, std::vector<bool>({true, false}));
    // Replaces the probe while the vector it writes to still exists. Teardown would otherwise run
    // with a device that refers to a dead local.
    GetEngine().SetAudio(std::make_unique<NullAudioDevice>());
}

}  // namespace
