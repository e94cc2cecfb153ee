// Particles worked out from a system's clock, headless.
#include "platform/gl/ParticleDrawItems.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/ParticleSystem.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ParticleDrawItemsTest : public EngineFixture {
protected:
    // The text is spliced into the component's JSON object after its type, so it has to be a list
    // of members without a trailing comma. A scene that fails to load is reported here but doesn't
    // end the test, so callers check the result for null.
    ParticleSystem* Load(const std::string& fields) {
        EXPECT_TRUE(LoadSceneFromText(R"({"objects": [{"name": "fx", "position": [1, 2, 3],
            "components": [{"type": "ParticleSystem", )" +
                                      fields + "}]}]}"));
        GameObject* fx = ActiveScene().FindByPath("/fx", true);
        return fx ? fx->GetComponent<ParticleSystem>() : nullptr;
    }
    // Frames of 1/60 s until the system's clock reaches t.
    void RunTo(ParticleSystem* ps, float t) {
        // The clock moves in whole frames and can end up to one frame past t, so exact checks have
        // to use PlaybackTime or a particle's age instead of t. The system must be playing on, or
        // the loop would not end.
        while (ps->PlaybackTime() < t) {
            Frames(1);
        }
    }
};

TEST_F(ParticleDrawItemsTest, SteadyRateAndBurstsLiveTheirLifetimeInTheCone) {
    ParticleSystem* ps = Load(R"("emissionRate": 10, "startLifetime": 1, "startSpeed": 2,
        "looping": false, "duration": 0.5, "bursts": [0, 5])");
    ASSERT_NE(ps, nullptr);
    RunTo(ps, 0.45f);
    std::vector<ParticleSpawn> live;
    LiveParticles(*ps, live);
    // Born at 0, 0.1, .. 0.4, and the burst of five at 0.
    EXPECT_EQ(live.size(), 10u);
    const glm::vec3 origin(1, 2, 3);
    for (const ParticleSpawn& p : live) {
        const glm::vec3 d = p.position - origin;
        // Particles leave from the object's position at a constant speed of 2, so one aged 0.4 is
        // 0.8 away.
        EXPECT_NEAR(glm::length(d), 2.0f * p.age, 1e-3f);
        // A newborn particle is almost at the origin, where its direction can't be normalized
        // reliably.
        if (p.age > 0.01f) {
            // The cone opens around +z with a half angle of 25 degrees, so the z part of the
            // direction is at least cos 25, about 0.906.
            EXPECT_GE(glm::normalize(d).z, std::cos(glm::radians(25.0f)) - 1e-4f);
        }
    }
    // The same clock shows the same particles.
    std::vector<ParticleSpawn> again;
    LiveParticles(*ps, again);
    ASSERT_EQ(again.size(), live.size());
    // Positions are compared exactly and index by index: both the values and the order must follow
    // from the clock alone.
    for (size_t i = 0; i < live.size(); ++i) {
        EXPECT_EQ(again[i].position, live[i].position);
    }
    // Emission ended at 0.5; by 1.35 only the one born at 0.4 is left.
    RunTo(ps, 1.35f);
    // The vector still holds the ten from before; the call replaces its contents instead of adding
    // to them.
    LiveParticles(*ps, live);
    ASSERT_EQ(live.size(), 1u);
    // The clock may have overshot 1.35, so the expected age is taken from the clock itself.
    EXPECT_NEAR(live[0].age, ps->PlaybackTime() - 0.4f, 1e-4f);
    RunTo(ps, 1.6f);
    LiveParticles(*ps, live);
    EXPECT_TRUE(live.empty());
}

TEST_F(ParticleDrawItemsTest, MaxParticlesKeepsTheNewestAndGravityPulls) {
    ParticleSystem* ps = Load(R"("emissionRate": 100, "startLifetime": 2, "startSpeed": 0,
        "gravityModifier": 1, "maxParticles": 3)");
    ASSERT_NE(ps, nullptr);
    RunTo(ps, 0.5f);
    std::vector<ParticleSpawn> live;
    LiveParticles(*ps, live);
    // About 50 have been born by 0.5 s and none has reached its lifetime of 2, so it is the cap
    // that leaves three.
    ASSERT_EQ(live.size(), 3u);
    for (const ParticleSpawn& p : live) {
        // Births are 0.01 s apart, so the newest three are younger than about 0.03 s; keeping the
        // oldest instead would give ages near 0.5.
        EXPECT_LT(p.age, 0.05f);
        // With no start speed only gravity acts, from the object's height of 2: at age 0.03 the
        // fall is about 0.0044.
        EXPECT_NEAR(p.position.y, 2.0f - 0.5f * 9.81f * p.age * p.age, 1e-4f);
    }
}

TEST_F(ParticleDrawItemsTest, LifetimesSpreadOverTheirRangeAndAStoppedLoopEmitsNoMore) {
    ParticleSystem* ps = Load(R"("emissionRate": 100, "startLifetime": 0.5,
        "startLifetimeMax": 1.5, "startSpeed": 1, "looping": true)");
    ASSERT_NE(ps, nullptr);
    RunTo(ps, 2.0f);
    std::vector<ParticleSpawn> live;
    LiveParticles(*ps, live);
    // Both start outside the range from 0.5 to 1.5, so the first particle replaces them.
    float shortest = 10.0f, longest = 0.0f;
    for (const ParticleSpawn& p : live) {
        EXPECT_LT(p.age, p.lifetime);
        shortest = std::min(shortest, p.lifetime);
        longest = std::max(longest, p.lifetime);
    }
    EXPECT_GE(shortest, 0.5f);
    // The bounds alone would also hold if all lifetimes were equal; this check and the one above
    // 1.3 require values near both ends.
    EXPECT_LT(shortest, 0.7f);
    EXPECT_LE(longest, 1.5f);
    EXPECT_GT(longest, 1.3f);
    // About half of those born in the last 1.5 s have died already.
    EXPECT_GT(live.size(), 60u);
    EXPECT_LT(live.size(), 110u);

    ps->Stop();
    // The clock runs on after Stop, and RunTo depends on that to age the remaining particles.
    const float stopped = ps->PlaybackTime();
    RunTo(ps, stopped + 0.25f);
    LiveParticles(*ps, live);
    ASSERT_FALSE(live.empty());
    for (const ParticleSpawn& p : live) {
        // Anything emitted after the stop would be younger than the 0.25 s that have passed; the
        // small margin allows for rounding.
        EXPECT_GE(p.age, 0.25f - 1e-3f) << "born after the stop";
    }
    // Just past the longest lifetime of 1.5 s, so even a particle born at the moment of the stop
    // has died, and the system no longer counts as alive.
    RunTo(ps, stopped + 1.51f);
    LiveParticles(*ps, live);
    EXPECT_TRUE(live.empty());
    EXPECT_FALSE(ps->IsAlive());
}

}  // namespace
