#pragma once
// A sound by content path: "sound/s_touch" (or "sounds/s_touch", with or without ".wav" or
// ".ogg") is assets/sounds/s_touch.wav, else assets/sounds/s_touch.ogg. Loading reads only the
// header, for the length; the backend decodes when it plays.
// A missing or malformed file is reported on stderr once and gives a silent clip of length 0.
// Clips are shared and immutable. Main thread only.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AudioClip {
public:
    static std::shared_ptr<const AudioClip> Load(std::string_view path);
    static void ClearCache();

    struct Info {
        float length = 0.0f;  // seconds
        int channels = 0;
        int frequency = 0;  // samples per second
    };
    // The length of a WAV (RIFF PCM or compressed, by its byte rate) or Ogg Vorbis file from its
    // bytes; false with `error` set when it is neither or is damaged.
    static bool ReadInfo(std::string_view bytes, Info& info, std::string& error);

    AudioClip(std::string name, std::string path, Info info)
        : m_Name(std::move(name)), m_Path(std::move(path)), m_Info(info) {}

    // File name without folder and extension, e.g. "s_touch".
    const std::string& Name() const { return m_Name; }
    // Below the assets root, e.g. "sounds/s_touch.wav"; empty when nothing was found.
    const std::string& Path() const { return m_Path; }
    float Length() const { return m_Info.length; }
    int Channels() const { return m_Info.channels; }
    int Frequency() const { return m_Info.frequency; }

private:
    std::string m_Name;
    std::string m_Path;
    Info m_Info;
};

}  // namespace engine
