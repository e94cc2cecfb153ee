// Tween library: named parameters, clocks, loops, exact ends, callbacks and dead targets.
#include "platform/anim/Tween.h"

#include "platform/anim/Easing.h"
#include "platform/core/Behaviour.h"
#include "platform/render/Colorable.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Starts tweens from lists of named parameters, advances a counted number of frames and checks
// where the object's transform or colour then stands. The tests share one object, created afresh
// for each of them, which carries this listener; tweens call its method by name and it records the
// int they pass. Most expectations are frame arithmetic at 60 frames a second, so a duration of
// 0.5 s is 30 frames. End values are often compared exactly, because a finished tween must rest on
// its target and not merely near it.
class TweenListener : public ComponentT<TweenListener, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestTweenListener";
    std::vector<int> calls;
    double lastCallTime = -1.0;
    TweenListener() { Bind(); }
    TweenListener(const TweenListener& o) : ComponentT(o) { Bind(); }
    void Bind() { BindMethod("Done", &TweenListener::Done); }
    void Done(int v) {
        calls.push_back(v);
        lastCallTime = Time::RealTimeSinceStartup();
    }
};

// Gives the colour tweens something to change through the Colorable interface. The red, green and
// blue values all differ, so a fade that touched or mixed them would show.
class Tint : public ComponentT<Tint>, public Colorable {
public:
    static constexpr std::string_view kTypeName = "TestTint";
    glm::vec4 color{1.0f, 0.5f, 0.25f, 1.0f};
    glm::vec4 GetColor() const override { return color; }
    void SetColor(const glm::vec4& c) override { color = c; }
};

class TweenTest : public EngineFixture {
protected:
    // The engine is set up before the object is created. The listener sits on the tweened object
    // itself, which is where a completion call goes when no other target is named.
    void SetUp() override {
        EngineFixture::SetUp();
        m_Obj = GameObject::Create("banner");
        m_Listener = m_Obj->AddComponent<TweenListener>();
    }
    GameObject* m_Obj = nullptr;
    TweenListener* m_Listener = nullptr;
};

TEST_F(TweenTest, IgnoreTimeScaleRunsAtScaleZeroAndTheOtherStandsStill) {
    GameObject* other = GameObject::Create("curtain");
    Time::SetTimeScale(0.0f);
    Tween::MoveTo(m_Obj, {{"x", 60},
                          {"time", 0.5f},
                          {"easeType", "linear"},
                          {"islocal", true},
                          {"ignoretimescale", true}});
    Tween::MoveTo(other, {{"x", 60}, {"time", 0.5f}, {"easeType", "linear"}, {"islocal", true}});
    // Half of the 0.5 s at linear ease puts the first object at 30 of 60. The second has the same
    // tween without the flag and must not move at all.
    Frames(15);  // 0.25 s of real time
    EXPECT_NEAR(m_Obj->GetTransform().LocalPosition().x, 30.0f, 1e-3f);
    EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 0.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(m_Obj->GetTransform().LocalPosition().x, 60.0f);
    EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 0.0f);
    Time::SetTimeScale(1.0f);
    // With the scale back at 1 the second tween still needs its full 30 frames, so none of the
    // stopped time was counted.
    Frames(30);
    EXPECT_FLOAT_EQ(other->GetTransform().LocalPosition().x, 60.0f);
}

TEST_F(TweenTest, PingPongLoopsForeverAndCompletesEveryLap) {
    Tween::ScaleTo(m_Obj, {{"scale", glm::vec3(2.0f)},
                           {"time", 0.5f},
                           {"looptype", "pingPong"},
                           {"easetype", "linear"},
                           {"oncomplete", "Done"}});
    // One lap of 30 frames reaches 2, half a lap back gives 1.5 and the whole lap back gives 1.
    // Each lap, in either direction, counts as a completion.
    Frames(30);
    EXPECT_FLOAT_EQ(m_Obj->GetTransform().LocalScale().x, 2.0f);
    Frames(15);
    EXPECT_NEAR(m_Obj->GetTransform().LocalScale().x, 1.5f, 1e-3f);
    Frames(15);
    EXPECT_NEAR(m_Obj->GetTransform().LocalScale().x, 1.0f, 1e-3f);
    Frames(600);
    EXPECT_EQ(Tween::Count(m_Obj), 1);
    EXPECT_EQ(m_Listener->calls.size(), 22u);  // 11 s, a lap every 0.5 s
}

TEST_F(TweenTest, LoopStartsOverFromTheStartValues) {
    // The start is not zero, so a loop that restarted from the origin would be noticed. After 90
    // frames the second lap is half done: 1 + (3 - 1) * 0.5 = 2. A loop that went on from the end
    // value would stay at 3.
    m_Obj->GetTransform().SetLocalPosition({1, 0, 0});
    Tween::MoveTo(
        m_Obj,
        {{"x", 3}, {"time", 1}, {"looptype", "loop"}, {"easeType", "linear"}, {"islocal", true}});
    Frames(90);
    EXPECT_NEAR(m_Obj->GetTransform().LocalPosition().x, 2.0f, 1e-3f);
}

TEST_F(TweenTest, EveryEaseEndsExactlyOnItsValues) {
    // Walks the eases by number, so it relies on them being consecutive with Spring last; an ease
    // placed after Spring would not be covered.
    for (int i = 0; i <= static_cast<int>(Ease::Spring); ++i) {
        const Ease e = static_cast<Ease>(i);
        // Compared exactly, not within a tolerance: the ends must return the given values
        // themselves, without rounding from the curve's formula.
        EXPECT_EQ(EaseValue(e, 3.7f, -12.3f, 1.0f), -12.3f) << EaseName(e);
        EXPECT_EQ(EaseValue(e, 3.7f, -12.3f, 0.0f), 3.7f) << EaseName(e);
        EXPECT_EQ(ParseEase(EaseName(e)), e);
        // Continuous at the ends: the curve comes close to them, it does not jump.
        EXPECT_NEAR(EaseFraction(e, 0.9999f), 1.0f, 0.02f) << EaseName(e);
        EXPECT_NEAR(EaseFraction(e, 0.0001f), 0.0f, 0.02f) << EaseName(e);
    }
    // Ease names are matched without regard to case, and an unknown name gives no ease.
    EXPECT_EQ(ParseEase("EASEOUTBACK"), Ease::EaseOutBack);
    EXPECT_FALSE(ParseEase("easeOutWobble"));
    EXPECT_FLOAT_EQ(EaseFraction(Ease::EaseInQuad, 0.5f), 0.25f);
    // The jewel shrink's own formula: start - (end - start) * ((v - 1)^4 - 1).
    EXPECT_FLOAT_EQ(EaseValue(Ease::EaseOutQuart, 2.0f, 0.0f, 0.4f),
                    2.0f - (0.0f - 2.0f) * (std::pow(0.4f - 1.0f, 4.0f) - 1.0f));
    // Values above 1 on the way are legal for these eases. Only the two ends are fixed, so callers
    // must not assume a fraction between 0 and 1.
    EXPECT_GT(EaseFraction(Ease::EaseOutBack, 0.7f), 1.0f);  // overshoots
    EXPECT_GT(EaseFraction(Ease::Spring, 0.5f), 1.0f);
}

TEST_F(TweenTest, TweensLandExactlyWhateverTheEase) {
    for (const char* ease : {"spring", "easeOutBack", "easeInQuad", "easeOutElastic", "linear"}) {
        // Back to the origin for each ease, or the previous pass would already have left the
        // object on the target.
        m_Obj->GetTransform().SetLocalPosition({0, 0, 0});
        Tween::MoveTo(m_Obj, {{"position", glm::vec3(0.1f, -7.3f, 2.9f)},
                              {"time", 0.35f},
                              {"easeType", ease},
                              {"islocal", true}});
        // 0.35 s is 21 frames, so the tween is over well before the exact comparison.
        Frames(30);
        EXPECT_EQ(m_Obj->GetTransform().LocalPosition(), glm::vec3(0.1f, -7.3f, 2.9f)) << ease;
    }
}

TEST_F(TweenTest, CompletionRunsOnceAfterTheEndOnItsTargetWithItsParameter) {
    // The call goes to a different object from the one that moves, so both listeners are checked:
    // the owner hears it once, the tweened object never.
    GameObject* owner = GameObject::Create("owner");
    auto* ownerListener = owner->AddComponent<TweenListener>();
    Tween::ScaleTo(m_Obj, {{"scale", glm::vec3(2.0f)},
                           {"time", 0.5f},
                           {"oncomplete", "Done"},
                           {"oncompletetarget", owner},
                           {"oncompleteparams", 4}});
    Frames(29);
    EXPECT_TRUE(ownerListener->calls.empty());
    Frames(1);
    EXPECT_EQ(ownerListener->calls, std::vector<int>{4});
    EXPECT_EQ(m_Obj->GetTransform().LocalScale(), glm::vec3(2.0f));
    Frames(60);
    EXPECT_EQ(ownerListener->calls, std::vector<int>{4});
    EXPECT_TRUE(m_Listener->calls.empty());
    // A finished tween is no longer counted on its object.
    EXPECT_EQ(Tween::Count(m_Obj), 0);
}

TEST_F(TweenTest, TweenOnADestroyedObjectEndsSilently) {
    // The id is kept because the object must not be touched after it is destroyed; the tween can
    // still be asked about through it. Destroyed after 10 of 30 frames, it must end without
    // completing.
    TweenId id = Tween::MoveTo(m_Obj, {{"y", 5}, {"time", 0.5f}, {"oncomplete", "Done"}});
    Frames(10);
    Destroy(m_Obj);
    Frames(60);
    EXPECT_FALSE(Tween::IsRunning(id));
    GameObject* dying = GameObject::Create("dying");
    Destroy(dying);
    // An id of 0 means that no tween was started.
    EXPECT_EQ(Tween::MoveTo(dying, {{"y", 5}}), 0u);  // still answers, already destroyed
    Frames(1);
}

TEST_F(TweenTest, DelayTakesStartValuesWhenItEnds) {
    Tween::MoveTo(
        m_Obj,
        {{"x", 10}, {"time", 1}, {"delay", 0.5f}, {"easeType", "linear"}, {"islocal", true}});
    Frames(15);
    m_Obj->GetTransform().SetLocalPosition({4, 0, 0});  // moved during the delay
    Frames(15 + 30);                                    // delay over, then half the tween
    // The start is read after the delay: 4 + (10 - 4) * 0.5 = 7. A start taken at the call would
    // give 5.
    EXPECT_NEAR(m_Obj->GetTransform().LocalPosition().x, 7.0f, 1e-3f);
}

TEST_F(TweenTest, NewTweenOfTheSameKindReplacesTheRunningOne) {
    Tween::MoveTo(m_Obj, {{"x", -18}, {"time", 0.5f}, {"islocal", true}, {"oncomplete", "Done"}});
    Frames(10);
    // Replaces the first move after 10 of its 30 frames. The replaced tween must not call its
    // completion, so the listener stays empty.
    Tween::MoveTo(m_Obj, {{"x", -60}, {"time", 0.7f}, {"islocal", true}});
    Tween::ScaleTo(m_Obj, {{"scale", glm::vec3(2.0f)}, {"time", 0.2f}});  // another kind: both run
    Frames(60);
    EXPECT_FLOAT_EQ(m_Obj->GetTransform().LocalPosition().x, -60.0f);
    EXPECT_EQ(m_Obj->GetTransform().LocalScale(), glm::vec3(2.0f));
    EXPECT_TRUE(m_Listener->calls.empty());
}

TEST_F(TweenTest, MoveToIsWorldUnlessLocalAndKeepsTheAxesNotGiven) {
    GameObject* parent = GameObject::Create("panel");
    parent->GetTransform().SetLocalPosition({0, 10, 0});
    m_Obj->SetParent(parent, false);
    // In the world the object now stands at (1, 12, 3), so moving y to 30 in world space and in
    // local space gives different results and the two cannot be confused.
    m_Obj->GetTransform().SetLocalPosition({1, 2, 3});
    Tween::MoveTo(m_Obj, {{"y", 30}, {"time", 0.5f}});
    Frames(31);
    EXPECT_EQ(m_Obj->GetTransform().Position(), glm::vec3(1, 30, 3));
    Tween::MoveTo(m_Obj, {{"y", 30}, {"time", 0.5f}, {"islocal", true}});
    Frames(31);
    EXPECT_EQ(m_Obj->GetTransform().LocalPosition(), glm::vec3(1, 30, 3));
}

TEST_F(TweenTest, RotateByTurnsRelativeDegreesAndRestsOnTheSum) {
    // Four turns and three slots back, as a roulette wheel spins.
    Tween::RotateBy(m_Obj, {{"y", -(3 * 20 + 1440)},
                            {"time", 10},
                            {"easeType", "easeOutBack"},
                            {"ignoretimescale", true}});
    Frames(300);
    const float midway = m_Obj->GetTransform().LocalEulerAngles().y;
    Frames(301);
    const glm::quat expected = Transform::QuatFromEuler({0, -60, 0});
    // The turn is -1500 degrees, four whole turns and -60. A quaternion and its negative are the
    // same rotation, so the absolute value of the dot product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(m_Obj->GetTransform().LocalRotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NE(midway, m_Obj->GetTransform().LocalEulerAngles().y);
    // Relative: a second turn starts from where the first ended.
    Tween::RotateBy(m_Obj, {{"z", 90}, {"time", 0.1f}});
    Frames(10);
    EXPECT_NEAR(m_Obj->GetTransform().LocalEulerAngles().z, 90.0f, 1e-3f);
    // The y angle of -60 reads as 300, and the turn about z must leave it alone.
    EXPECT_NEAR(m_Obj->GetTransform().LocalEulerAngles().y, 300.0f, 1e-3f);
}

TEST_F(TweenTest, FadeChangesOnlyAlphaOfEveryColourableBelow) {
    auto* own = m_Obj->AddComponent<Tint>();
    GameObject* child = GameObject::Create("child", m_Obj);
    auto* childTint = child->AddComponent<Tint>();
    // The child starts at an alpha of its own, 0.5 against 1 on the parent, so the return lap
    // shows whether each component keeps its own start value.
    childTint->color = {0, 0, 1, 0.5f};
    Tween::ColorTo(m_Obj,
                   {{"a", 0}, {"time", 1}, {"looptype", "pingPong"}, {"easeType", "linear"}});
    Frames(60);  // a hair short of the lap's end
    EXPECT_EQ(glm::vec3(own->color), glm::vec3(1.0f, 0.5f, 0.25f));
    EXPECT_NEAR(own->color.a, 0.0f, 1e-5f);
    EXPECT_EQ(glm::vec3(childTint->color), glm::vec3(0, 0, 1));
    EXPECT_NEAR(childTint->color.a, 0.0f, 1e-5f);
    Frames(60);
    EXPECT_NEAR(childTint->color.a, 0.5f, 1e-5f);  // back to its own start
    // The pingPong fade does not end by itself and has to be stopped before the next one is
    // checked.
    Tween::Stop(m_Obj);
    Tween::FadeTo(m_Obj, {{"alpha", 0.25f}, {"time", 0.1f}, {"includechildren", false}});
    // Read before any frame runs, to show that the child is left alone when children are excluded.
    const float childAlpha = childTint->color.a;
    Frames(10);
    EXPECT_FLOAT_EQ(own->color.a, 0.25f);
    EXPECT_EQ(childTint->color.a, childAlpha);
}

TEST_F(TweenTest, PausesWhileItsObjectIsInactive) {
    Tween::MoveTo(m_Obj, {{"x", 1}, {"time", 1}, {"easeType", "linear"}, {"islocal", true}});
    Frames(30);
    m_Obj->SetActive(false);
    // These frames would finish the tween if inactive time counted.
    Frames(60);
    m_Obj->SetActive(true);
    EXPECT_NEAR(m_Obj->GetTransform().LocalPosition().x, 0.5f, 1e-3f);
    // Half a second is left, which is 30 frames; the extra one absorbs rounding in the summed
    // time.
    Frames(31);
    EXPECT_FLOAT_EQ(m_Obj->GetTransform().LocalPosition().x, 1.0f);
}

TEST_F(TweenTest, BadParametersAreReportedAndTheRestStillApplies) {
    // Only the call itself is captured, so the three complaints must be written when the tween is
    // created and not on a later frame. The valid x and islocal are still used.
    testing::internal::CaptureStderr();
    Tween::MoveTo(
        m_Obj,
        {{"x", 2}, {"time", "fast"}, {"easeType", "wobble"}, {"colour", 1}, {"islocal", true}});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("'colour'"), std::string::npos) << err;
    EXPECT_NE(err.find("'time' (expected a finite number)"), std::string::npos) << err;
    EXPECT_NE(err.find("wobble"), std::string::npos) << err;
    Frames(61);  // default time of 1 s
    EXPECT_FLOAT_EQ(m_Obj->GetTransform().LocalPosition().x, 2.0f);
}

}  // namespace
