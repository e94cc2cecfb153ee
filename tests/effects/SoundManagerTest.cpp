// Named effect sounds with voices reused before copies are made, the music track and the
// player's options.
#include "effects/SoundManager.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/core/SceneManager.h"
#include "profile/ProfileFixture.h"
#include "profile/UserInfo.h"

using namespace engine;

namespace {

// The length is passed in by hand, so tests can count frames to the end of a voice: 0.5 s is 30
// frames at 60 frames a second.
std::shared_ptr<const AudioClip> Clip(const std::string& name, float seconds, bool valid = true) {
    return std::make_shared<AudioClip>(name, valid ? "sounds/" + name + ".wav" : "",
                                       AudioClip::Info{seconds, 1, 22050});
}

class SoundManagerTest : public ProfileFixture {
protected:
    // The order matters. The profile options exist before the manager is created, and the list is
    // complete before SoundStart indexes it, because a sound added later would not be in the
    // table.
    void SetUp() override {
        ProfileFixture::SetUp();
        m_User = std::make_unique<UserInfo>();
        // The sound list of a scene: /z_list with two sounds, one of them inactive.
        GameObject* list = GameObject::Create("z_list");
        AddSound("shot", 0.5f, list);
        GameObject* nocoin = AddSound("nocoin", 0.5f, list);
        nocoin->SetActive(false);
        GameObject::Create("plain", list);  // no audio source: not a sound
        // The track is a root object outside /z_list, so it is not counted among the effect sounds
        // and PlayBgm finds it by the path "/bgm".
        m_Bgm = AddSound("bgm", 10.0f, nullptr)->GetComponent<AudioSource>();
        m_Bgm->SetLoop(true);
        testing::internal::CaptureStderr();  // the click clip is not in the test assets
        m_Sound = SoundManager::GetManager();
        testing::internal::GetCapturedStderr();
        // Gives the click a known length of 0.2 s, which the frame counts of the click test rely
        // on.
        m_Sound->m_clickAudio->SetClip(Clip("s_touch", 0.2f));
        m_Sound->SoundStart("/z_list");
    }
    void TearDown() override {
        m_User.reset();
        ProfileFixture::TearDown();
    }
    static GameObject* AddSound(const std::string& name, float seconds, GameObject* parent) {
        GameObject* obj = GameObject::Create(name, parent);
        obj->AddComponent<AudioSource>()->SetClip(Clip(name, seconds));
        return obj;
    }
    // The name must already be indexed, since at() is no lookup with a default. The Get() check
    // skips a voice whose source no longer exists.
    int PlayingVoices(std::string_view name) const {
        int n = 0;
        for (const auto& v : m_Sound->m_objectlist.at(NameHash(name))) {
            n += v.Get() && v->IsPlaying() ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<UserInfo> m_User;
    SoundManager* m_Sound = nullptr;
    AudioSource* m_Bgm = nullptr;
};

TEST_F(SoundManagerTest, StartsOnceOnAPersistentObjectWithTheClick) {
    EXPECT_EQ(SoundManager::Manager, m_Sound);
    EXPECT_EQ(m_Sound->GetGameObject()->Name(), "SoundManager");
    EXPECT_EQ(m_Sound->GetGameObject()->GetScene(), &SceneManager::Get().PersistentScene());
    ASSERT_TRUE(m_Sound->m_clickAudio);
    EXPECT_EQ(m_Sound->m_clickAudio->GetGameObject()->Name(), "ClickAudio");
    EXPECT_EQ(m_Sound->m_clickAudio->GetGameObject()->GetScene(),
              &SceneManager::Get().PersistentScene());
    // The component stays disabled and does its work through direct calls, so it needs no frame
    // update.
    EXPECT_FALSE(m_Sound->IsEnabled());
    EXPECT_EQ(SoundManager::GetManager(), m_Sound);
}

TEST_F(SoundManagerTest, IndexesEverySoundBelowTheRootInactiveOnesIncluded) {
    // Two entries come from three children, because "plain" has no AudioSource. VoiceCount answers
    // 0 for such a name, so it can be asked about names that were not indexed.
    EXPECT_EQ(m_Sound->m_soundlist.size(), 2u);
    EXPECT_EQ(m_Sound->VoiceCount("shot"), 1u);
    EXPECT_EQ(m_Sound->VoiceCount("nocoin"), 1u);
    EXPECT_EQ(m_Sound->VoiceCount("plain"), 0u);

    // The object was set inactive in SetUp, so playing it has to make it audible first.
    m_Sound->PlaySoundObject("nocoin");
    EXPECT_EQ(PlayingVoices("nocoin"), 1);
    m_Sound->PlaySoundObject("unknown");  // ignored

    // A scene without that root leaves an empty table.
    m_Sound->SoundStart("/missing");
    EXPECT_TRUE(m_Sound->m_soundlist.empty());
    m_Sound->PlaySoundObject("shot");
    EXPECT_TRUE(m_Sound->m_objectlist.empty());
}

TEST_F(SoundManagerTest, OverlappingTriggersGetVoicesOfTheirOwnAndReuseThemLater) {
    // The voices start at 0, 0.1 and 0.2 s and the loop ends at 0.3 s, before the first one runs
    // out at 0.5 s. Each trigger therefore finds no idle voice and needs a new one.
    for (int i = 0; i < 3; ++i) {
        m_Sound->PlaySoundObject("shot");
        Frames(6);  // 0.1 s: all three overlap
    }
    EXPECT_EQ(m_Sound->VoiceCount("shot"), 3u);
    EXPECT_EQ(PlayingVoices("shot"), 3);

    Frames(15);  // the first voice (0.5 s) has ended, the others still sound
    EXPECT_EQ(PlayingVoices("shot"), 2);
    // At 0.55 s the first voice is idle, so this trigger takes it over: the count stays at 3 and
    // the front voice sounds again.
    m_Sound->PlaySoundObject("shot");
    EXPECT_EQ(m_Sound->VoiceCount("shot"), 3u);
    EXPECT_EQ(PlayingVoices("shot"), 3);
    EXPECT_EQ(m_Sound->m_objectlist.at(NameHash("shot")).front()->IsPlaying(), true);

    // A new scene takes the copies away with it; its own list starts over.
    testing::internal::CaptureStderr();  // no scene builder here: the new scene is empty
    // The manager sits in the persistent scene and survives the load, while the voices it indexed
    // do not. SoundStart has to run again for the new scene before its sounds can be played.
    SceneManager::Get().LoadSceneNow("empty");
    testing::internal::GetCapturedStderr();
    GameObject* list = GameObject::Create("z_list");
    AddSound("shot", 0.5f, list);
    m_Sound->SoundStart("/z_list");
    EXPECT_EQ(m_Sound->VoiceCount("shot"), 1u);
}

TEST_F(SoundManagerTest, EffectsOffPlayNothingAndMakeNoCopiesWhileMusicGoesOn) {
    // Option 1 flips the effects and option 0 the music. The manager's own flag has to follow at
    // once, without a separate call.
    m_User->SetToggleOption(1);
    ASSERT_FALSE(m_User->bOnSound);
    EXPECT_FALSE(m_Sound->bEffect);
    m_Sound->PlayBgm("/bgm");
    m_Sound->PlaySoundObject("shot");
    m_Sound->PlaySoundObject("shot");
    m_Sound->PlaySoundTouch();
    EXPECT_EQ(PlayingVoices("shot"), 0);
    // The count shows that the effects switch is tested before a voice is looked for. Otherwise
    // the second trigger could leave a copy behind although nothing was heard.
    EXPECT_EQ(m_Sound->VoiceCount("shot"), 1u);
    EXPECT_FALSE(m_Sound->m_clickAudio->IsPlaying());
    EXPECT_TRUE(m_Bgm->IsPlaying());
}

TEST_F(SoundManagerTest, TheClickNeverOverlapsItself) {
    m_Sound->PlaySoundTouch();
    ASSERT_TRUE(m_Sound->m_clickAudio->IsPlaying());
    Frames(6);
    m_Sound->PlaySoundTouch();  // still sounding: not restarted
    // 13 frames have passed, about 0.217 s, so the 0.2 s click is over. Had the second call
    // restarted it at 0.1 s, it would sound until 0.3 s and the check would fail.
    Frames(7);                  // 0.21 s after the first play
    EXPECT_FALSE(m_Sound->m_clickAudio->IsPlaying());
}

TEST_F(SoundManagerTest, MusicRemembersItsTrackWhileOffAndStartsWhenSwitchedOn) {
    m_User->SetToggleOption(0);  // music off
    ASSERT_FALSE(m_Sound->bMusic);
    m_Sound->PlayBgm("/bgm");
    // The name is stored even though nothing plays; switching the music on later depends on it.
    EXPECT_EQ(m_Sound->m_bgmname, "/bgm");
    EXPECT_FALSE(m_Bgm->IsPlaying());
    m_User->SetToggleOption(0);  // music on: the remembered track starts
    EXPECT_TRUE(m_Bgm->IsPlaying());

    m_Sound->StopBgm();
    EXPECT_FALSE(m_Bgm->IsPlaying());
    EXPECT_TRUE(m_Sound->m_bgmname.empty());
    m_Sound->RestoreBgm();  // no current track: nothing
    EXPECT_FALSE(m_Bgm->IsPlaying());

    m_Sound->PlayBgm("/nothing-there");  // ignored without a message
    m_Sound->StopBgm();
}

TEST_F(SoundManagerTest, PauseSilencesEverythingAndResumeReturnsExactlyToTheOptions) {
    struct Case {
        bool music, effects;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(testing::Message() << "music " << c.music << " effects " << c.effects);
        // The options are written directly, which does not reach the manager. SoundPause(false) is
        // what copies them into bMusic and bEffect, so it must come before PlayBgm.
        m_User->bOnBGM = c.music;
        m_User->bOnSound = c.effects;
        m_Sound->SoundPause(false);
        m_Sound->PlayBgm("/bgm");
        EXPECT_EQ(m_Bgm->IsPlaying(), c.music);

        m_Sound->SoundPause(true);
        EXPECT_FALSE(m_Bgm->IsPlaying());
        // A pause has to win over the option: in the cases with effects on, this trigger must stay
        // silent too.
        m_Sound->PlaySoundObject("shot");
        EXPECT_EQ(PlayingVoices("shot"), 0);

        m_Sound->SoundPause(false);
        EXPECT_EQ(m_Sound->bMusic, c.music);
        EXPECT_EQ(m_Sound->bEffect, c.effects);
        EXPECT_EQ(m_Bgm->IsPlaying(), c.music);
        m_Sound->StopBgm();
        // 40 frames outlast a 0.5 s shot, so the next case starts in silence and with no current
        // track.
        Frames(40);
    }
}

TEST_F(SoundManagerTest, RestoringPlayingMusicDoesNotStartItOver) {
    // Without the loop the track has an end to measure. Started once, it is over after 1.0 s;
    // restarted at 0.8 s, it would play until 1.8 s and still be heard at the check at 1.1 s.
    m_Bgm->SetLoop(false);
    m_Bgm->SetClip(Clip("bgm", 1.0f));
    m_Sound->PlayBgm("/bgm");
    Frames(48);  // 0.8 s in
    m_Sound->SoundPause(false);
    ASSERT_TRUE(m_Bgm->IsPlaying());
    Frames(18);  // 1.1 s after the start: a restarted track would still play
    EXPECT_FALSE(m_Bgm->IsPlaying());
}

TEST_F(SoundManagerTest, QuitCleansUpAndForgetsTheInstance) {
    SceneManager::Get().SendApplicationQuit();
    EXPECT_EQ(SoundManager::Manager, nullptr);
    // The quit clears the static pointer but leaves the component in place, so it can still be
    // read through m_Sound.
    EXPECT_FALSE(m_Sound->bStartup);
}

}  // namespace
