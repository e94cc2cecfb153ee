// The small animators on the real game scene: they run on game time, and the rail's scroller
// is switched off for a boss fight.
#include <gtest/gtest.h>

#include "effects/GameCloudMove.h"
#include "effects/SimpleTweenOnOff.h"
#include "effects/SprAnimation.h"
#include "effects/uvScroll.h"
#include "field/FieldFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Runs texture, sprite and movement animators in the live field scene and reads their progress
// from transforms, texture offsets and enabled flags. The helpers look up scene objects, build an
// eight-frame flipbook and return the current offsets. A test records such a value, lets frames or
// game time pass, and compares it again.
class Animators : public FieldFixture {
protected:
    static engine::GameObject* Find(const char* path) {
        return engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    }
    static glm::vec2 RailOffset() {
        return Find("/house/rail")
            ->GetComponent<engine::MeshRenderer>()
            ->GetMaterial()
            ->GetTextureOffset();
    }
    // The sheet has 4 columns and 2 rows, and at 0.1 s a frame one pass over its 8 frames takes
    // 0.8 s.
    static engine::GameObject* Flipbook(bool loop) {
        engine::GameObject* g = engine::GameObject::Create("flipbook");
        g->AddComponent<engine::MeshRenderer>();
        auto* a = g->AddComponent<SprAnimation>();
        a->widthCount = 4;
        a->heightCount = 2;
        a->FrameMax = 8;
        a->updateTime = 0.1f;
        a->LoopAni = loop;
        return g;
    }
    static glm::vec2 Frame(engine::GameObject* g) {
        return g->GetComponent<engine::MeshRenderer>()->GetMaterial()->GetTextureOffset();
    }
};

TEST_F(Animators, EveryAnimatorStandsStillAtTimeScaleZero) {
    engine::GameObject* cloud = Find("/cloudgroup/cloud0");
    ASSERT_NE(cloud->GetComponent<GameCloudMove>(), nullptr);
    engine::GameObject* book = Flipbook(true);
    engine::GameObject* blink = engine::GameObject::Create("blink");
    blink->AddComponent<engine::MeshRenderer>();
    blink->AddComponent<SimpleTweenOnOff>()->TimeValue = 0.1f;
    RunFor(0.5f);
    // Running: the cloud drifts left, the rail scrolls, the flipbook turns.
    const float cloudX = cloud->GetTransform().LocalPosition().x;
    const glm::vec2 rail = RailOffset();
    EXPECT_LT(rail.x, 0.0f);
    const glm::vec2 frame = Frame(book);
    const bool shown = blink->GetComponent<engine::MeshRenderer>()->IsEnabled();

    // Frames still run at scale 0 but no game time passes, so an animator that counted frames
    // would be caught here.
    engine::Time::SetTimeScale(0.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(cloud->GetTransform().LocalPosition().x, cloudX);
    EXPECT_EQ(RailOffset(), rail);
    EXPECT_EQ(Frame(book), frame);
    EXPECT_EQ(blink->GetComponent<engine::MeshRenderer>()->IsEnabled(), shown);
    engine::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_LT(cloud->GetTransform().LocalPosition().x, cloudX);
    EXPECT_LT(RailOffset().x, rail.x);
}

TEST_F(Animators, AFlipbookReadsItsSheetLeftToRightThenStopsUnlessItLoops) {
    engine::GameObject* book = Flipbook(false);
    Frames(1);
    auto* a = book->GetComponent<SprAnimation>();
    // A cell is 1/4 wide and 1/2 high, with v counted from the bottom. Frame 0 is the top left
    // cell at (0, 0.5), and frame 5 is column 1 of the lower row, at (0.25, 0).
    EXPECT_EQ(Frame(book), glm::vec2(0.0f, 0.5f));
    a->setSpriteFrame(5);
    EXPECT_EQ(Frame(book), glm::vec2(0.25f, 0.0f));
    a->AnimationStart();
    RunFor(0.85f);
    EXPECT_EQ(a->m_nFrame, 7);
    RunFor(0.1f);
    // Without looping the object switches itself off once the last frame, 7, has had its time.
    EXPECT_FALSE(book->ActiveSelf());
}

TEST_F(Animators, TheRailStandsStillDuringABossFightAndGoesOnAfterIt) {
    RunFor(0.2f);
    m_Gm->BossTimeStart();
    RunFor(2.5f);  // the boss is on the rail
    ASSERT_TRUE(m_Gm->m_bBossMode);
    auto* scroll = Find("/house/rail")->GetComponent<uvScroll>();
    EXPECT_FALSE(scroll->IsEnabled());
    const glm::vec2 still = RailOffset();
    RunFor(1.0f);
    EXPECT_EQ(RailOffset(), still);
    m_Gm->BossTimeEnd(-1);
    EXPECT_TRUE(scroll->IsEnabled());
    RunFor(0.5f);
    // The scroll resumes from the offset it stopped at instead of jumping ahead by the time it
    // missed. The tolerance leaves room for a frame more or less.
    EXPECT_NEAR(RailOffset().x, still.x + uvScroll::scrollSpeed * 0.5f, 0.02f);
}

}  // namespace
