#pragma once
// Plays every sound of the game: effect sounds by name from the scene's sound list, one music
// track at a time, and the button click. Lives across scenes on its own object; each scene
// indexes its sounds again with SoundStart.
//
// Lifetime: created by the first GetManager (or by a scene that carries one) and started once;
// Manager is cleared when the application quits or the object goes away. Voices copied on
// demand belong to the scene and go with it. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

class SoundManager : public engine::ComponentT<SoundManager, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "SoundManager";
    static constexpr std::string_view kClickClip = "sound/s_touch";

    static inline SoundManager* Manager = nullptr;
    // The instance, found or created and started on first use.
    static SoundManager* GetManager();

    bool bStartup = false;
    bool bMusic = true;
    bool bEffect = true;
    // Keyed by the name hash of the sound's object.
    std::unordered_map<uint32_t, engine::Handle<engine::GameObject>> m_soundlist;
    // The template's own voice first, then the copies made while all were busy.
    std::unordered_map<uint32_t, std::vector<engine::Handle<engine::AudioSource>>> m_objectlist;
    std::string m_bgmname;
    engine::Handle<engine::AudioSource> m_clickAudio;

    SoundManager() = default;
    // A copy (Instantiate) is a fresh, unstarted instance.
    SoundManager(const SoundManager& other);
    ~SoundManager() override;

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    void Startup();
    // Indexes every object with an audio source below rootname (the root and inactive objects
    // included); the previous scene's entries are dropped.
    void SoundStart(std::string_view rootname);
    void PlaySoundObject(std::string_view objname);
    void PlaySoundTouch();
    void PlayBgm(std::string_view objname);
    void StopBgm();
    void RestoreBgm();
    // True silences music and effects; false returns to the player's options.
    void SoundPause(bool b);
    void Cleanup();

    // How many voices a sound has now (tests, dumps); 0 for an unknown name.
    size_t VoiceCount(std::string_view objname) const;
    // How often the game asked for a sound since start-up, heard or not (effects off, a name
    // missing from the scene): the game's events as the player would hear them, for ledgers
    // and tests.
    uint64_t PlayRequests(std::string_view objname) const;
    // The same for every sound of the current scene's list that was asked for, by name.
    std::vector<std::pair<std::string, uint64_t>> PlayRequestsByName() const;

private:
    engine::AudioSource* CurrentBgm() const;

    std::unordered_map<uint32_t, uint64_t> m_requests;
};
