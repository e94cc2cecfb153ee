// Animation player: clips from content, wrap modes, end-of-clip events and their handlers.
#include "platform/anim/Animation.h"

#include "platform/anim/ClipLibrary.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/time/Time.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Steps the animation player through small clips written as JSON and checks both the poses they
// leave and the events they fire. The fixture writes the clips, loads a scene whose players name
// them, then plays clips and advances a counted number of frames. The listener beside the player
// records the int of each end event, so a test can read how often and in which order events came.
// It can also start a clip from inside the event, which tests a player that is restarted while it
// is reporting an end.
class ClipListener : public ComponentT<ClipListener, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestClipListener";
    std::vector<int> ends;
    std::string replay;  // clip to play from the end handler
    ClipListener() { BindMethod("CallbackAniEnd", &ClipListener::CallbackAniEnd); }
    // A copied listener binds the method to itself here, so that events reach the copy by name as
    // well.
    ClipListener(const ClipListener& o) : ComponentT(o) {
        BindMethod("CallbackAniEnd", &ClipListener::CallbackAniEnd);
    }
    // The call is recorded before any replay, so a restart from inside the event is still counted.
    // An empty name means no replay.
    void CallbackAniEnd(int v) {
        ends.push_back(v);
        if (!replay.empty()) {
            GetGameObject()->GetComponent<Animation>()->Play(replay);
        }
    }
};
// Registration lets the scene text below create the listener by its type name.
ENGINE_REGISTER_COMPONENT(ClipListener);

// No length is given, so the player has to derive 0.5 s from the content. The event sits exactly
// on the end, where a comparison that is off by one frame would lose it.
constexpr const char* kHit = R"({"name": "hit", "wrap": "once",
    "curves": [{"property": "position", "keys": [[0, 0, 0, 0], [0.5, 0, 2, 0]]}],
    "events": [{"time": 0.5, "function": "CallbackAniEnd", "int": 7}]})";
// The curve names a path, so it turns the child "body" and not the object that holds the player.
// The clip has no events of its own, which the test that adds events by code depends on.
constexpr const char* kIdle = R"({"name": "idle", "wrap": "loop", "length": 1.0,
    "curves": [{"path": "body", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]]}]})";
// The events are listed out of time order on purpose: the tests expect int 0 (0.25 s) before int 1
// (1.0 s), so time decides and not the place in the list.
constexpr const char* kSwing = R"({"name": "swing", "wrap": "pingpong",
    "curves": [{"property": "scale", "interp": "smooth", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]]}],
    "events": [{"time": 1.0, "function": "CallbackAniEnd", "int": 1},
               {"time": 0.25, "function": "CallbackAniEnd", "int": 0}]})";

class AnimationTest : public EngineFixture {
protected:
    // The clips must be on disk before the scene is loaded, because its players refer to them. The
    // references come both with and without the .json ending, and both have to resolve.
    void SetUp() override {
        EngineFixture::SetUp();
        m_Assets = std::make_unique<AssetsDir>("anim");
        m_Assets->Write("clips/mon/hit.json", kHit);
        m_Assets->Write("clips/mon/idle.json", kIdle);
        m_Assets->Write("clips/swing.json", kSwing);
        m_Assets->Write("clips/stroke.json", R"({"wrap": "loop",
            "curves": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 1, 0, 0]]}]})");
        ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
            {"name": "mon", "components": [
                {"type": "Animation", "clip": "clips/mon/idle", "clips": ["clips/mon/hit.json",
                 "clips/swing.json"]},
                {"type": "TestClipListener"}],
             "children": [{"name": "body"}]},
            {"name": "pusher", "components": [
                {"type": "Animation", "clip": "clips/stroke", "animatePhysics": true}]}]})"));
        m_Mon = SceneManager::Get().Find("/mon");
        m_Anim = m_Mon->GetComponent<Animation>();
        m_Listener = m_Mon->GetComponent<ClipListener>();
    }
    // The cache is cleared last, so that clips read from this directory are not handed to a later
    // test.
    void TearDown() override {
        EngineFixture::TearDown();
        m_Assets.reset();
        ClipLibrary::ClearCache();
    }
    std::unique_ptr<AssetsDir> m_Assets;
    GameObject* m_Mon = nullptr;
    Animation* m_Anim = nullptr;
    ClipListener* m_Listener = nullptr;
};

TEST_F(AnimationTest, DefaultClipPlaysAutomaticallyAndLoops) {
    ASSERT_TRUE(m_Anim->IsPlaying("idle"));
    EXPECT_FLOAT_EQ(m_Anim->ClipLength("idle"), 1.0f);
    EXPECT_FLOAT_EQ(m_Anim->ClipLength("hit"), 0.5f);
    EXPECT_FLOAT_EQ(m_Anim->ClipLength("nothing"), 0.0f);
    Frames(75, 1.0f / 60.0f);  // 1.25 s: a quarter into the second lap
    GameObject* body = m_Mon->FindChild("body");
    // 75 frames make 1.25 s; less one lap of 1 s that leaves 0.25 of 360 degrees, which is 90.
    EXPECT_NEAR(body->GetTransform().LocalEulerAngles().y, 90.0f, 0.01f);
    EXPECT_TRUE(m_Anim->IsPlaying());
}

TEST_F(AnimationTest, EndEventCallsItsMethodOnceWithItsIntAndTheLastPoseHolds) {
    ASSERT_TRUE(m_Anim->Play("hit"));
    // One player runs one of these clips at a time: playing "hit" ends "idle". At 60 frames a
    // second the 0.5 s clip takes 30 frames, so after 29 the event must still be outstanding.
    EXPECT_FALSE(m_Anim->IsPlaying("idle"));
    Frames(29, 1.0f / 60.0f);
    EXPECT_TRUE(m_Listener->ends.empty());
    EXPECT_TRUE(m_Anim->IsPlaying("hit"));
    Frames(1, 1.0f / 60.0f);  // reaches 0.5 s
    EXPECT_EQ(m_Listener->ends, std::vector<int>{7});
    EXPECT_FALSE(m_Anim->IsPlaying());
    // A second more must neither fire the event again nor drop the pose back to its first key.
    Frames(60);
    EXPECT_EQ(m_Listener->ends, std::vector<int>{7});
    EXPECT_FLOAT_EQ(m_Mon->GetTransform().LocalPosition().y, 2.0f);
}

TEST_F(AnimationTest, EndHandlerMayPlayTheNextClip) {
    m_Listener->replay = "idle";
    m_Anim->Play("hit");
    // One frame past the end of the 30-frame clip. The player must not stop the clip that the
    // handler has just started while it finishes the old one.
    Frames(31);
    EXPECT_EQ(m_Listener->ends.size(), 1u);
    EXPECT_TRUE(m_Anim->IsPlaying("idle"));
    // The same clip again from its own end handler starts it over.
    m_Listener->replay = "hit";
    m_Anim->Play("hit");
    Frames(31);
    // The count is one end from each half of the test; the restarted "hit" is only about a frame
    // old and has not ended again.
    EXPECT_EQ(m_Listener->ends.size(), 2u);
    EXPECT_TRUE(m_Anim->IsPlaying("hit"));
}

TEST_F(AnimationTest, EventsSetByCodeArePerPlayerAndNotDuplicated) {
    m_Anim->SetEndEvent("idle", "CallbackAniEnd", 3);
    // Setting the same event again must not add a second one: two laps give two calls, where a
    // duplicate would give four.
    m_Anim->SetEndEvent("idle", "CallbackAniEnd", 3);
    Frames(121);  // two laps and a frame
    EXPECT_EQ(m_Listener->ends, (std::vector<int>{3, 3}));
    // The shared clip itself is unchanged.
    EXPECT_TRUE(ClipLibrary::Load("clips/mon/idle")->Events().empty());
}

TEST_F(AnimationTest, PingPongPassesInnerEventsBothWays) {
    m_Anim->Play("swing");
    Frames(60);  // 1.0 s: at the far end
    EXPECT_NEAR(m_Mon->GetTransform().LocalScale().x, 3.0f, 1e-4f);
    EXPECT_EQ(m_Listener->ends, (std::vector<int>{0, 1}));
    Frames(60);  // back: passes 0.25 again on the way down
    EXPECT_NEAR(m_Mon->GetTransform().LocalScale().x, 1.0f, 1e-4f);
    // The way back passes 0.25 at 1.75 s. The event at the far end fires once at the turn, not
    // once for each direction.
    EXPECT_EQ(m_Listener->ends, (std::vector<int>{0, 1, 0}));
    EXPECT_TRUE(m_Anim->IsPlaying("swing"));
}

TEST_F(AnimationTest, StandsStillAtTimeScaleZeroAndWhileInactive) {
    // Either pause would outlast the 0.5 s clip if its frames counted. The 15 frames that do count
    // are 0.25 s, half the way from 0 to 2, hence y = 1.
    m_Anim->Play("hit");
    Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(m_Mon->GetTransform().LocalPosition().y, 0.0f);
    Time::SetTimeScale(1.0f);
    m_Mon->SetActive(false);
    Frames(60);
    EXPECT_TRUE(m_Listener->ends.empty());
    m_Mon->SetActive(true);
    Frames(15);
    EXPECT_NEAR(m_Mon->GetTransform().LocalPosition().y, 1.0f, 1e-4f);
}

TEST_F(AnimationTest, PhysicsPlayersMoveInFixedSteps) {
    GameObject* pusher = SceneManager::Get().Find("/pusher");
    Frames(3, 1.0f / 60.0f);  // 0.05 s: two fixed steps of 0.02
    // The stroke moves 1 unit a second, so two fixed steps give 0.04; a player advanced by frame
    // time would stand at 0.05.
    EXPECT_NEAR(pusher->GetTransform().LocalPosition().x, 0.04f, 1e-5f);
}

TEST_F(AnimationTest, CopyAnimatesItsOwnChild) {
    GameObject* copy = Instantiate(m_Mon);
    auto* anim = copy->GetComponent<Animation>();
    ASSERT_NE(anim, nullptr);
    // Stopping first clears whatever the copy plays by default, so only "hit" moves it.
    anim->Stop();
    anim->Play("hit");
    Frames(15);
    EXPECT_NEAR(copy->GetTransform().LocalPosition().y, 1.0f, 1e-4f);
    // The original keeps idling and its body turns; the copy's body is the copy's own.
    EXPECT_FLOAT_EQ(m_Mon->GetTransform().LocalPosition().y, 0.0f);
    // With the original stopped, only the copy's player can turn the copy's body: 0.25 s of 360
    // degrees is 90.
    m_Anim->Stop();
    anim->Play("idle");
    Frames(15);
    EXPECT_NEAR(copy->FindChild("body")->GetTransform().LocalEulerAngles().y, 90.0f, 0.01f);
}

TEST(AnimationClipContent, MalformedClipsAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    // Each entry breaks one rule and pairs it with a fragment of the message expected for it. A
    // colour key, for example, needs a time and four channels, and key times may not run
    // backwards.
    const Case cases[] = {
        {"[1, 2]", "not a JSON object"},
        {R"({"wrap": "bounce"})", "wrap must be"},
        {R"({"curves": [{"property": "size", "keys": [[0, 1, 1, 1]]}]})", "curve property"},
        {R"({"curves": [{"property": "position", "keys": []}]})", "at least one key"},
        {R"({"curves": [{"property": "color", "keys": [[0, 1, 1, 1]]}]})", "[time, r, g, b, a]"},
        {R"({"curves": [{"property": "scale", "keys": [[1, 1, 1, 1], [0, 2, 2, 2]]}]})",
         "in order"},
        {R"({"curves": [{"path": 3, "property": "scale", "keys": [[0, 1, 1, 1]]}]})", "path"},
        {R"({"length": -1})", "length"},
        {R"({"events": [{"time": 0}]})", "function name"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(AnimationClip::Parse(c.json, "x", error), nullptr) << c.json;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(AnimationClipContent, SmoothKeysEaseInAndOut) {
    std::string error;
    auto clip = AnimationClip::Parse(
        R"({"curves": [{"property": "position", "interp": "smooth",
            "keys": [[0, 0, 0, 0], [2, 4, 0, 0]]}]})",
        "stroke", error);
    ASSERT_NE(clip, nullptr) << error;
    // The text has no name or length, so the name comes from the second argument and the length
    // from the last key.
    EXPECT_EQ(clip->Name(), "stroke");
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);
    const ClipCurve& c = clip->Curves()[0];
    EXPECT_FLOAT_EQ(c.Sample(1.0f).x, 2.0f);
    // A linear curve would be at 0.4 after 0.2 s, since it covers 4 units in 2 s.
    EXPECT_LT(c.Sample(0.2f).x, 0.2f * 2.0f);  // slower than linear at the ends
    EXPECT_FLOAT_EQ(c.Sample(2.0f).x, 4.0f);
}

// Starts from the bare engine fixture, so the scene can name a clip that was never written.
class AnimationMissingContent : public EngineFixture {};

TEST_F(AnimationMissingContent, MissingClipDoesNotPlay) {
    AssetsDir assets("anim");
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "a", "components": [{"type": "Animation", "clip": "clips/none.json"}]}]})"));
    auto* anim = SceneManager::Get().Find("/a")->GetComponent<Animation>();
    // Play without a name asks for the default clip; with none loaded it returns false, and later
    // frames must cope with the empty player.
    EXPECT_FALSE(anim->Play());
    EXPECT_FALSE(anim->IsPlaying());
    Frames(3);
    ClipLibrary::ClearCache();
}

}  // namespace
