// Particle systems as lifetime: when an effect has finished, with children, clocks and stops.
#include "platform/render/ParticleSystem.h"

#include "platform/time/Time.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleTest : public EngineFixture {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so a scene that fails to load never
    // reaches a test with null pointers.
    void SetUp() override {
        EngineFixture::SetUp();
        // The longer bound, startLifetimeMax, decides when "hit" ends: 1.0 s of emission plus 0.5
        // s. "off" sets no looping flag, so like "smoke" it would loop, and the tree can finish
        // only because an inactive child is not counted.
        ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
            {"name": "hit", "components": [{"type": "ParticleSystem", "looping": false,
                "duration": 1.0, "startLifetime": 0.3, "startLifetimeMax": 0.5,
                "bursts": [0, 20]}],
             "children": [
                {"name": "sparks", "components": [{"type": "ParticleSystem", "looping": false,
                    "duration": 0.5, "startDelay": 0.5, "startLifetime": 1.5}]},
                {"name": "off", "active": false, "components": [{"type": "ParticleSystem"}]}]},
            {"name": "smoke", "components": [{"type": "ParticleSystem", "startLifetime": 2,
                "useUnscaledTime": true, "playOnAwake": false}]}]})"));
        m_Hit = SceneManager::Get().Find("/hit")->GetComponent<ParticleSystem>();
        m_Smoke = SceneManager::Get().Find("/smoke")->GetComponent<ParticleSystem>();
    }
    ParticleSystem* m_Hit = nullptr;
    ParticleSystem* m_Smoke = nullptr;
};

TEST_F(ParticleTest, AliveUntilTheLongestParticleOfTheTreeHasDied) {
    EXPECT_TRUE(m_Hit->IsAlive());  // played when its object became active
    // The counts fit 60 frames a second: 88 frames are 1.47 s, just short of 1.5 s. Passing false
    // leaves the children out of the question.
    Frames(88);
    EXPECT_TRUE(m_Hit->IsAlive(false));
    Frames(3);  // past 1.5 s: own particles gone (1.0 + 0.5)
    EXPECT_FALSE(m_Hit->IsAlive(false));
    EXPECT_TRUE(m_Hit->IsAlive());  // the sparks live to 0.5 + 0.5 + 1.5
    // 146 frames in all are 2.43 s, and six more make 2.53 s, so the two checks stand on either
    // side of the sparks' end at 2.5 s.
    Frames(55);
    EXPECT_TRUE(m_Hit->IsAlive());
    Frames(6);
    EXPECT_FALSE(m_Hit->IsAlive());
    // A pooled effect reused: restarted with its children.
    m_Hit->Play(true);
    EXPECT_TRUE(m_Hit->IsAlive(false));
    // Asked on the child itself, since the parent alone would keep the tree alive. The sparks are
    // still in their 0.5 s start delay here, and that counts as alive.
    EXPECT_TRUE(SceneManager::Get().Find("/hit/sparks")->GetComponent<ParticleSystem>()->IsAlive());
}

TEST_F(ParticleTest, ReactivationRestartsAndInactiveTimeDoesNotCount) {
    Frames(60);
    m_Hit->GetGameObject()->SetActive(false);
    // Ten seconds, far beyond the 2.5 s the whole tree lives. Had they counted, the effect would
    // be over.
    Frames(600);
    m_Hit->GetGameObject()->SetActive(true);  // plays on becoming active again
    EXPECT_FLOAT_EQ(m_Hit->PlaybackTime(), 0.0f);
    EXPECT_TRUE(m_Hit->IsEmitting());
}

TEST_F(ParticleTest, GameTimeStopsItAndUnscaledTimeDoesNot) {
    EXPECT_FALSE(m_Smoke->IsAlive());
    m_Smoke->Play();
    Time::SetTimeScale(0.0f);
    // Three seconds of real frames, twice the 1.5 s "hit" needs for its own particles, yet at time
    // scale 0 it does not age.
    Frames(180);
    EXPECT_TRUE(m_Hit->IsAlive(false));  // stood still
    EXPECT_TRUE(m_Smoke->IsEmitting());  // looping
    m_Smoke->Stop();
    EXPECT_FALSE(m_Smoke->IsEmitting());
    // Stop ends emission only; the last particles live out their 2 s, or 120 frames. 119 frames
    // fall just short of that and 121 are past it.
    Frames(119);
    EXPECT_TRUE(m_Smoke->IsAlive());
    Frames(2);
    EXPECT_FALSE(m_Smoke->IsAlive());
    // Game time is still stopped, so waiting could not end "hit". Clear has to do it at once, and
    // for the children too, as IsAlive() includes them.
    m_Hit->Clear();
    EXPECT_FALSE(m_Hit->IsAlive());
}

TEST(ParticleContent, OddBurstListIsTrimmedWithAMessage) {
    EngineConfig cfg;
    cfg.headless = true;
    Engine engine(cfg);
    // Capturing starts after the engine is built, so its start-up output is not searched.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [{"name": "p", "components": [
        {"type": "ParticleSystem", "bursts": [0, 10, 0.5], "startLifetime": -2}]}]})"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("time, count pairs"), std::string::npos);
    auto* p = SceneManager::Get().Find("/p")->GetComponent<ParticleSystem>();
    // The list is flat, so the size counts numbers, not pairs: 0 and 10 stay, and 0.5 goes because
    // it has no count. The negative lifetime is raised to 0.
    EXPECT_EQ(p->Bursts().size(), 2u);
    EXPECT_FLOAT_EQ(p->MaxLifetime(), 0.0f);
}

}  // namespace
