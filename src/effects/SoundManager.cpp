/*
 * Keeps one manager reachable through Manager, which GetManager starts before handing out.
 * SoundStart indexes a scene's audio sources by name hash; PlaySoundObject looks a name up there,
 * plays an idle voice or else clones the template, so overlapping plays add voices. Music is held
 * as an object name and looked up again on each use. bMusic and bEffect gate what is heard, and
 * SoundPause overrides both until it is called with false.
 */
#include "effects/SoundManager.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/NameHash.h"
#include "platform/core/SceneManager.h"
#include "platform/render/AssetCache.h"
#include "profile/UserInfo.h"

ENGINE_REGISTER_COMPONENT(SoundManager);

namespace {

// The player's options; without a profile (tools, tests) everything is on.
bool MusicOption() {
    return UserInfo::Manager ? UserInfo::Manager->bOnBGM : true;
}

bool EffectOption() {
    return UserInfo::Manager ? UserInfo::Manager->bOnSound : true;
}

}  // namespace

// Members not listed here take their in-class defaults, so a field added later starts fresh in a
// copy too.
SoundManager::SoundManager(const SoundManager& other) : ComponentT(other) {}

SoundManager::~SoundManager() {
    // Another instance may hold Manager, so only the holder clears it.
    if (Manager == this) {
        Manager = nullptr;
    }
}

SoundManager* SoundManager::GetManager() {
    if (!Manager) {
        if (auto* found = engine::SceneManager::Get().FindObjectOfType<SoundManager>(true)) {
            Manager = found;
        } else {
            engine::GameObject* obj = engine::GameObject::Create("SoundManager");
            Manager = obj->AddComponent<SoundManager>();
        }
    }
    // Runs on every call; bStartup makes the repeats return at once, and after a Cleanup the next
    // call starts the manager again.
    Manager->Startup();
    return Manager;
}

void SoundManager::Awake() {
    if (!Manager) {
        Manager = this;
    }
}

void SoundManager::OnDestroy() {
    if (Manager == this) {
        Manager = nullptr;
    }
}

void SoundManager::OnApplicationQuit() {
    Cleanup();
    if (Manager == this) {
        Manager = nullptr;
    }
}

void SoundManager::Startup() {
    if (bStartup) {
        return;
    }
    bStartup = true;
    // The class has no Update and its methods are called directly, so it works while disabled.
    SetEnabled(false);
    bMusic = MusicOption();
    bEffect = EffectOption();

    engine::GameObject* click = engine::GameObject::Create("ClickAudio");
    // The click voice is held outside the sound lists, which SoundStart empties for each scene.
    engine::SceneManager::Get().DontDestroyOnLoad(click);
    auto* source = click->AddComponent<engine::AudioSource>();
    source->SetClip(engine::AudioClip::Load(kClickClip));
    m_clickAudio = source;

    engine::SceneManager::Get().DontDestroyOnLoad(GetGameObject());
}

void SoundManager::SoundStart(std::string_view rootname) {
    // Emptied before the lookup, so a missing root leaves no sounds listed. m_requests is kept, so
    // its counts run on across scenes.
    m_soundlist.clear();
    m_objectlist.clear();
    engine::GameObject* root = engine::SceneManager::Get().Find(rootname);
    if (!root) {
        return;
    }
    root->ForEachInHierarchy([this](engine::GameObject* obj) {
        if (auto* source = obj->GetComponent<engine::AudioSource>()) {
            const uint32_t key = obj->NameHashValue();
            // Objects of the same name share a key; the one visited last replaces the others in
            // both maps.
            m_soundlist[key] = obj;
            m_objectlist[key] = {source};
        }
    });
}

void SoundManager::PlaySoundObject(std::string_view objname) {
    const uint32_t key = engine::NameHash(objname);
    ++m_requests[key];
    if (!bEffect) {
        return;
    }
    const auto found = m_soundlist.find(key);
    if (found == m_soundlist.end()) {
        return;
    }
    std::vector<engine::Handle<engine::AudioSource>>& voices = m_objectlist[key];
    for (const auto& handle : voices) {
        engine::AudioSource* voice = handle.Get();
        // Handles of destroyed voices give null and are passed over.
        if (voice && !voice->IsPlaying()) {
            voice->Play();
            return;
        }
    }
    engine::GameObject* original = found->second.Get();
    if (!original || original->IsDestroyed()) {
        return;  // the scene that listed it is gone
    }
    // Reached when no listed voice is free: with two voices both playing, a third request makes a
    // third, which later requests can use again.
    engine::GameObject* copy = engine::Instantiate(original);
    if (auto* voice = copy->GetComponent<engine::AudioSource>()) {
        voice->Play();
        voices.push_back(voice);
    }
}

void SoundManager::PlaySoundTouch() {
    engine::AudioSource* click = m_clickAudio.Get();
    // A click that comes while the last one still sounds is dropped, not overlapped.
    if (bEffect && click && !click->IsPlaying()) {
        click->Play();
    }
}

// Looks the object up by name each time, so no pointer into a scene is kept. Null when no track is
// named, its object is not found or it has no audio source.
engine::AudioSource* SoundManager::CurrentBgm() const {
    if (m_bgmname.empty()) {
        return nullptr;
    }
    engine::GameObject* obj = engine::SceneManager::Get().Find(m_bgmname);
    return obj ? obj->GetComponent<engine::AudioSource>() : nullptr;
}

void SoundManager::PlayBgm(std::string_view objname) {
    // Remembered with music off too, so switching music on starts this track.
    m_bgmname = std::string(objname);
    if (!bMusic) {
        return;
    }
    if (engine::AudioSource* source = CurrentBgm()) {
        source->Play();
    }
}

void SoundManager::StopBgm() {
    if (m_bgmname.empty()) {
        return;
    }
    if (engine::AudioSource* source = CurrentBgm(); source && source->IsPlaying()) {
        source->Stop();
    }
    // Without a name, a later RestoreBgm finds no track to start again.
    m_bgmname.clear();
}

// Brings the named track in line with bMusic. The name is kept while music is off, so a later call
// can find the track again.
void SoundManager::RestoreBgm() {
    engine::AudioSource* source = CurrentBgm();
    if (!source) {
        return;
    }
    if (!bMusic) {
        source->Pause();
    } else if (!source->IsPlaying()) {
        // A track that already plays goes on instead of starting over.
        source->Play();
    }
}

void SoundManager::SoundPause(bool b) {
    if (b) {
        bMusic = false;
        bEffect = false;
    } else {
        // Read from the profile again, so options changed during the pause take effect here.
        bMusic = MusicOption();
        bEffect = EffectOption();
    }
    RestoreBgm();
}

void SoundManager::Cleanup() {
    if (!bStartup) {
        return;
    }
    bStartup = false;
    // Clips, materials and textures still held by something stay; the rest are let go.
    engine::UnloadUnusedAssets();
}

size_t SoundManager::VoiceCount(std::string_view objname) const {
    const auto found = m_objectlist.find(engine::NameHash(objname));
    return found == m_objectlist.end() ? 0 : found->second.size();
}

uint64_t SoundManager::PlayRequests(std::string_view objname) const {
    const auto found = m_requests.find(engine::NameHash(objname));
    return found == m_requests.end() ? 0 : found->second;
}

std::vector<std::pair<std::string, uint64_t>> SoundManager::PlayRequestsByName() const {
    std::vector<std::pair<std::string, uint64_t>> out;
    for (const auto& [key, obj] : m_soundlist) {
        const auto found = m_requests.find(key);
        // The handle is checked first because a listed object may have been destroyed, and its
        // name is read below.
        if (found != m_requests.end() && obj.Get()) {
            out.emplace_back(obj->Name(), found->second);
        }
    }
    // The hash map has no fixed order; sorting gives the same list for the same counts.
    std::sort(out.begin(), out.end());
    return out;
}
