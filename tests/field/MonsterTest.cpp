// Rail monsters: damage, death, hiding, wrapping and the refill of their slots.
#include "field/Monster.h"

#include "field/FieldObjectsScene.h"
#include "field/LifeBar.h"
#include "platform/render/MeshRenderer.h"

namespace {

class MonsterTest : public FieldObjectsScene {};

// The number of hits includes the one that kills.
struct KillCase {
    eMonsterIndex kind;
    int hits;
};

TEST_F(MonsterTest, DiesOnTheHitThatReachesItsLife) {
    // Life is the kind's index plus 1.99 and a hit takes 1. The first case has a life of 1.99 and
    // dies on hit 2; the second has 10.99, survives ten hits and dies on the eleventh.
    for (const KillCase c :
         {KillCase{eMonsterIndex::Panda, 2}, KillCase{eMonsterIndex::Parrot, 11}}) {
        SCOPED_TRACE(ToInt(c.kind));
        // Queue and shower totals carry over from one case to the next, so the checks compare
        // differences.
        const int before = NormalQueued();
        const int shower = GM().m_showercoincount;
        Monster* mon = PlaceMonster(0, ToInt(c.kind), 0.0f);
        engine::GameObject* bar = mon->m_hpbar.Get();
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->ActiveSelf());
        for (int i = 1; i < c.hits; ++i) {
            mon->OnHit();
        }
        EXPECT_TRUE(mon->m_bLive);
        // The bar shows the damage taken, not the life left: after one hit on a life of 1.99 it
        // stands at about 0.5.
        EXPECT_NEAR(LifeBar::Value(bar), (c.hits - 1) / mon->m_maxlife, 1e-5f);
        mon->OnHit();
        EXPECT_FALSE(mon->m_bLive);
        EXPECT_FALSE(bar->ActiveSelf());
        EXPECT_EQ(PlayingClip(mon->GetGameObject()), "die");
        // Every hit drops a coin, the killing one too.
        EXPECT_EQ(NormalQueued() - before, c.hits);
        mon->OnHit();  // a dead monster takes no more hits
        EXPECT_EQ(NormalQueued() - before, c.hits);

        // At the end of "die" it goes out of sight and pays its shower.
        Seconds(0.6f);
        EXPECT_EQ(mon->GetTransform().LocalPosition().y, Monster::hiddeny);
        const int paid = GM().m_showercoincount - shower;
        EXPECT_GE(paid, 1);
        // The second case is kind 9, which pays 1 plus a draw below 9 / 2 = 4, so 1 to 4 coins.
        EXPECT_LE(paid, c.kind == eMonsterIndex::Panda ? 1 : 4);
        EXPECT_EQ(GM().m_monlist[0], mon);  // not refilled before it wraps
        // Both cases use slot 0, so the dead monster is removed before the next one is placed
        // there.
        engine::Destroy(mon->GetGameObject());
        Frames(1);
    }
}

TEST_F(MonsterTest, HitFlashesTheBodyAndPlaysHitOnlyWhenReady) {
    // A kind with a long life, so that it survives both hits of this test.
    Monster* mon = PlaceMonster(2, ToInt(eMonsterIndex::Parrot), 1.0f);
    auto* body = mon->m_hitObject.Get()->GetComponent<engine::MeshRenderer>();
    const auto own = body->SharedMaterial();
    mon->OnHit();
    // The flash keeps the body's own picture, tinted by the hit material.
    const auto flash = body->SharedMaterial();
    EXPECT_NE(flash, own);
    // The texture must be the same one, while the colour is the product of the body's and the hit
    // material's.
    EXPECT_EQ(flash->GetTexture(), own->GetTexture());
    EXPECT_EQ(glm::vec3(flash->Color()),
              glm::vec3(own->Color()) * glm::vec3(GM().m_hitmaterial->Color()));
    EXPECT_EQ(PlayingClip(mon->GetGameObject()), "hit");
    // The flash is shorter than the "hit" clip: the body has its own material back while the clip
    // is still playing.
    Seconds(0.15f);
    EXPECT_EQ(body->SharedMaterial(), own);
    mon->OnHit();  // "hit" still plays: no restart
    // 0.45 seconds after the first hit the clip has given way to "idle", so the second hit did not
    // keep it going.
    Seconds(0.3f);
    EXPECT_EQ(PlayingClip(mon->GetGameObject()), "idle");
    EXPECT_TRUE(mon->m_bInitCollision);
}

TEST_F(MonsterTest, WrapsAtTheLeftEndOfTheRail) {
    Monster* mon = PlaceMonster(0, 0, -8.0f);
    engine::Time::SetTimeScale(0.0f);  // the frame moves nothing, so x is exactly -8
    Frames(1);
    // The wrap from -8 to 24 is a jump of 32, which is eight of the 4 unit gaps between rail
    // slots. The stored position and the transform both have to follow.
    EXPECT_EQ(mon->m_pos.x, 24.0f);
    EXPECT_EQ(mon->GetTransform().LocalPosition().x, 24.0f);
    engine::Time::SetTimeScale(1.0f);
    Seconds(1.0f);
    EXPECT_NEAR(mon->m_pos.x, 24.0f - GameDefine::defMonsterMoveSpeed, 0.05f);
}

TEST_F(MonsterTest, DeadMonsterIsReplacedWhenItWraps) {
    User().CanMonsterLevel = 2;
    // Two units short of the wrap point, which leaves the monster time to finish dying before it
    // gets there.
    Monster* mon = PlaceMonster(5, 0, -6.0f);
    mon->OnHit();
    mon->OnHit();
    Seconds(0.6f);
    // Dead and out of sight, it still holds its slot; the replacement comes at the wrap, so it
    // enters from the far right.
    EXPECT_EQ(GM().m_monlist[5], mon);
    int frames = 0;
    // Stops at the first frame in which the slot changes, so the new monster can be seen before it
    // moves far from 24. The bound of 60 frames keeps a missing replacement from hanging the loop.
    while (GM().m_monlist[5] == mon && frames++ < 60) {
        Frames(1, kFrame);
    }
    Monster* fresh = GM().m_monlist[5];
    ASSERT_NE(fresh, mon);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->m_bLive);
    EXPECT_LT(fresh->m_index, 2);
    EXPECT_NEAR(fresh->m_pos.x, 24.0f, 0.05f);
    EXPECT_EQ(fresh->m_pos.y, GameManager::mon_starty);
    Frames(1);
    EXPECT_EQ(RailMonstersInSlot(5), 1);  // the dead one is gone
}

TEST_F(MonsterTest, HitMonsterQueuesTheClampedX) {
    // The first x lies beyond the drop range and is cut to its end; the second lies inside and is
    // queued unchanged.
    GM().HitMonster(3, 5.0f, true, true);
    GM().HitMonster(3, -1.25f, true, false);
    ASSERT_EQ(NormalQueued(), 2);
    EXPECT_EQ(GM().m_nc_list[static_cast<size_t>(GM().m_nc_s_idx)], GameManager::dropend_x);
    // The queue is a ring of ten starting at m_nc_s_idx: with a start of 9, the second entry is at
    // index 0.
    EXPECT_EQ(GM().m_nc_list[static_cast<size_t>((GM().m_nc_s_idx + 1) % 10)], -1.25f);
}

TEST_F(MonsterTest, DyingKindsPayTheirShower) {
    // Kinds 0-2 pay one coin; kind k from 3 pays 1 + a draw below k / 2.
    for (int kind = 0; kind < 10; ++kind) {
        // Repeated because the payout is drawn at random. Kind 9 may give 1 to 4, while kind 3
        // draws below 3 / 2 = 1 and so gives exactly 1.
        for (int n = 0; n < 20; ++n) {
            const int before = GM().m_showercoincount;
            GM().MonsterDie(kind);
            const int paid = GM().m_showercoincount - before;
            EXPECT_GE(paid, 1);
            EXPECT_LE(paid, kind < 3 ? 1 : kind / 2);
        }
    }
}

TEST_F(MonsterTest, AddMonsterFillsEveryRailSlotWithUnlockedKinds) {
    User().CanMonsterLevel = 3;
    for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
        GM().AddMonster(slot, GameManager::mon_startx + GameManager::mon_gapx * slot);
    }
    for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
        Monster* mon = GM().m_monlist[static_cast<size_t>(slot)];
        ASSERT_NE(mon, nullptr);
        EXPECT_EQ(mon->m_slot, slot);
        EXPECT_LT(mon->m_index, 3);
        // No frame has run since the monsters were added, so the positions can be compared
        // exactly: slot 0 at x 8, slot 1 at 12 and so on.
        EXPECT_EQ(mon->m_pos, glm::vec3(8.0f + 4.0f * slot, 6.1f, -3.0f));
        // The fraction makes the number of hits the index plus 2: kind 0 takes two, kind 2 takes
        // four.
        EXPECT_EQ(mon->m_maxlife, mon->m_index + 1.99f);
        EXPECT_FALSE(mon->GetGameObject()->FindChild("crown")->ActiveSelf());
        EXPECT_EQ(PlayingClip(mon->GetGameObject()), "idle");
    }
}

}  // namespace
