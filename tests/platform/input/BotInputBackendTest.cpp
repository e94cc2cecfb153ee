/*
 * Runs a scripted brain through the bot input backend and checks what the game then sees in Input.
 * The brain writes its hands and app events from the frame count, the backend carries them into
 * Input, and the test samples Input after each engine frame. The second test polls a backend
 * directly, made from the registered autoplay factory.
 */
#include "platform/input/BotInputBackend.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/input/Input.h"
#include "platform/time/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Holds for frames 2-4 at a moving x, presses back in frame 6, and sends a pause in frame 7.
class PlanBrain : public BotBrain {
public:
    // The vector stays the caller's and has to outlive every Think call.
    explicit PlanBrain(std::vector<int64_t>* thoughts) : m_Thoughts(thoughts) {}
    void Think(BotHands& hands, AppEvents& events) override {
        const int64_t frame = Time::FrameCount();
        m_Thoughts->push_back(frame);
        hands.held = frame >= 2 && frame <= 4;
        if (hands.held) {
            hands.position = {100.0f + 10.0f * static_cast<float>(frame), 50.0f};
        }
        // Both flags are assigned on every call, so each is true for a single frame and clears
        // itself in the next.
        hands.back = frame == 6;
        events.pause = frame == 7;
    }

private:
    std::vector<int64_t>* m_Thoughts;
};

using BotInputBackendTest = EngineFixture;

TEST_F(BotInputBackendTest, WritesTheBrainsHandsIntoInputEachFrame) {
    std::vector<int64_t> thoughts;
    GetEngine().SetInput(
        std::make_unique<BotInputBackend>(std::make_unique<PlanBrain>(&thoughts), nullptr));
    struct Seen {
        bool down, held, up, back;
        float x;
    };
    std::vector<Seen> seen;
    // Entry i of seen belongs to frame i: x is 100 + 10 * 2 = 120 in frame 2, and the release
    // shows in frame 5, the first one not held.
    for (int i = 0; i < 8; ++i) {
        GetEngine().Frame(1.0f / 60.0f);
        seen.push_back({Input::PointerDown(), Input::PointerHeld(), Input::PointerUp(),
                        Input::BackKeyPressed(), Input::PointerPosition().x});
    }
    // Frame i is planned while the clock still reads i frames.
    ASSERT_EQ(thoughts.size(), 8u);
    EXPECT_TRUE(seen[2].down && seen[2].held);
    EXPECT_FLOAT_EQ(seen[2].x, 120.0f);
    EXPECT_TRUE(seen[4].held && !seen[4].down);
    EXPECT_FLOAT_EQ(seen[4].x, 140.0f);
    EXPECT_TRUE(seen[5].up);
    EXPECT_TRUE(seen[6].back);
    EXPECT_FALSE(seen[5].back || seen[7].back);
    EXPECT_TRUE(GetEngine().IsPaused());
}

TEST_F(BotInputBackendTest, AutoplayUsesTheRegisteredBrain) {
    std::vector<int64_t> thoughts;
    uint64_t seenSeed = 0;
    BotInputBackend::RegisterAutoplayBrain([&](uint64_t seed) {
        seenSeed = seed;
        return std::make_unique<PlanBrain>(&thoughts);
    });
    auto backend = BotInputBackend::MakeAutoplay(7, nullptr);
    ASSERT_NE(backend, nullptr);
    EXPECT_EQ(seenSeed, 7u);
    AppEvents events;
    backend->Poll(events);
    EXPECT_EQ(thoughts.size(), 1u);

    // The registration is static and its lambda refers to this test's locals, so it must be gone
    // before they are.
    BotInputBackend::RegisterAutoplayBrain(nullptr);
    EXPECT_FALSE(BotInputBackend::HasAutoplay());
    EXPECT_EQ(BotInputBackend::MakeAutoplay(7, nullptr), nullptr);
}

}  // namespace
