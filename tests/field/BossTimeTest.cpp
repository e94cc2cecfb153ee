// The boss time: banner, rail off, the boss's walk, anger, defeat or escape, rail back on.
#include "field/BossMonster.h"

#include "effects/SoundManager.h"
#include "field/FieldObjectsScene.h"
#include "field/FigureMonster.h"

namespace {

using Status = eBossStatus;

class BossTimeTest : public FieldObjectsScene {
protected:
    // Writing m_level alone would leave CanMonsterLevel at the value of the old level, so both are
    // set together.
    void AtLevel(int level) {
        User().m_level = level;
        User().CanMonsterLevel = User().GetMonsterMax();
    }
    void FillRail() {
        for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
            GM().AddMonster(slot, GameManager::mon_startx + GameManager::mon_gapx * slot);
        }
    }
    // A destroyed object may still be found by its path for a while. Counting it as gone keeps the
    // callers' loops from touching a boss that is on its way out.
    static BossMonster* Boss() {
        engine::GameObject* g = Find("/boss");
        return g && !g->IsDestroyed() ? g->GetComponent<BossMonster>() : nullptr;
    }
    // Starts a boss time and waits for the boss to come.
    BossMonster* BringBoss() {
        GM().BossTimeStart();
        // The boss comes 2 s after the start; the extra 0.05 s keeps frame rounding from deciding.
        // The result is null if no boss came, so callers check it before use.
        Seconds(2.05f);
        return Boss();
    }
    // Frames until the boss is gone (at most `limit` seconds); the statuses it went through.
    std::vector<Status> RunBossOut(float limit) {
        // The status is noted before the frame runs, so the first entry is the one the boss has at
        // the call. Repeats are folded into one entry, and a status that comes and goes within a
        // single frame is not seen.
        std::vector<Status> seen;
        for (int i = 0; i < static_cast<int>(limit / kFrame) && Boss(); ++i) {
            if (seen.empty() || seen.back() != Boss()->m_status) {
                seen.push_back(Boss()->m_status);
            }
            Frames(1, kFrame);
        }
        return seen;
    }
    // Inactive figures are left out, so those not in use on the field do not count.
    static int FiguresOnField(bool boss) {
        int n = 0;
        engine::SceneManager::Get().ForEachObject([&](engine::GameObject* g) {
            const FigureMonster* f = g->GetComponent<FigureMonster>();
            n += f && g->Name() == "figure" && g->ActiveSelf() && f->m_bBoss == boss ? 1 : 0;
        });
        return n;
    }
};

TEST_F(BossTimeTest, LevelThreeBossTimeRunsItsWholeSequence) {
    AtLevel(3);
    FillRail();
    Monster* dead = GM().m_monlist[3];
    // Empties slot 3 before the boss comes, so that the end of the test can tell a refilled slot
    // from one that was merely shown again.
    while (dead->m_bLive) {
        dead->OnHit();
    }
    Seconds(1.0f);
    // Taken after the death has had a second to play out, so a later difference would belong to
    // the boss time alone.
    const int shower = GM().m_showercoincount;

    GM().BossTimeStart();
    EXPECT_TRUE(GM().m_bBossMode);
    EXPECT_TRUE(GlobalData::Manager->bInputDisable);
    engine::GameObject* banner = GM().m_bossmodetext;
    EXPECT_TRUE(banner->ActiveSelf());
    Seconds(0.6f);
    // The banner has slid in to y 30 by now. Once the boss is there it slides out again to y 120,
    // and it is switched off when the boss time ends.
    EXPECT_NEAR(banner->GetTransform().Position().y, 30.0f, 1e-3f);
    EXPECT_EQ(Boss(), nullptr);  // 2 s after the start
    for (Monster* m : GM().m_monlist) {
        EXPECT_TRUE(m->GetGameObject()->ActiveSelf());
    }

    Seconds(1.45f);
    BossMonster* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(GlobalData::Manager->bInputDisable);
    EXPECT_EQ(SoundManager::Manager->m_bgmname, "/bossbgm");
    for (Monster* m : GM().m_monlist) {
        EXPECT_FALSE(m->GetGameObject()->ActiveSelf());
    }
    engine::GameObject* g = boss->GetGameObject();
    // The boss object also carries a Monster component, which has to be off while BossMonster runs
    // the same object.
    EXPECT_FALSE(g->GetComponent<Monster>()->IsEnabled());
    EXPECT_EQ(g->GetTransform().LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(boss->m_pos, glm::vec3(0.0f, 6.1f, -3.0f));
    EXPECT_LT(boss->m_index, 2);
    // Level 3 gives 22 here and level 7 gives 26 further down; both fit the level plus 19.
    EXPECT_EQ(boss->m_maxlife, 22.0f);
    EXPECT_FALSE(g->FindChild("hat")->ActiveSelf());
    EXPECT_TRUE(g->FindChild("crown")->ActiveSelf());
    EXPECT_EQ(boss->m_status, Status::eBossStatus_Idle);
    EXPECT_EQ(PlayingClip(g), "idle");
    Seconds(0.6f);
    EXPECT_NEAR(banner->GetTransform().Position().y, 120.0f, 1e-3f);

    // With the 0.05 s and 0.6 s already spent, this is about 2.15 s after the boss came, just past
    // its idle time.
    Seconds(1.5f);  // idle for 2 s, then it walks
    ASSERT_NE(Boss(), nullptr);
    EXPECT_NE(boss->m_status, Status::eBossStatus_Idle);
    EXPECT_EQ(PlayingClip(g), "walk");

    // It walks until its 30 s are up, then leaves to the side it walks towards.
    const std::vector<Status> seen = RunBossOut(40.0f);
    EXPECT_EQ(Boss(), nullptr);
    ASSERT_GE(seen.size(), 2u);
    // The last entry is End, so the exit stands one before it. The size check above keeps this
    // index from wrapping below zero.
    const Status exit = seen[seen.size() - 2];
    EXPECT_TRUE(exit == Status::eBossStatus_ExitLeft || exit == Status::eBossStatus_ExitRight);
    EXPECT_EQ(seen.back(), Status::eBossStatus_End);

    EXPECT_FALSE(GM().m_bBossMode);
    EXPECT_FALSE(banner->ActiveSelf());
    EXPECT_EQ(SoundManager::Manager->m_bgmname, "/bgm");
    // A boss that escapes pays no shower coins and leaves no figure.
    EXPECT_EQ(GM().m_showercoincount, shower);
    EXPECT_EQ(FiguresOnField(true), 0);
    for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
        Monster* m = GM().m_monlist[static_cast<size_t>(slot)];
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->m_bLive);
        EXPECT_TRUE(m->GetGameObject()->ActiveSelf());
        // The monsters start walking as soon as they are back, so two frames of travel at 2 units
        // a second are allowed. Slot 3, for example, is expected near x 20.
        EXPECT_NEAR(m->m_pos.x, 8.0f + 4.0f * slot, 2 * kFrame * 2.0f) << slot;
    }
    EXPECT_NE(GM().m_monlist[3], dead);  // the dead one was refilled
}

TEST_F(BossTimeTest, LevelSevenBossFallsOnTheTwentySixthHit) {
    AtLevel(7);
    FillRail();
    BossMonster* boss = BringBoss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->m_maxlife, 26.0f);
    // m_nowlife counts damage upwards, and the boss falls when it reaches m_maxlife: after 25 hits
    // one is still missing, and the 26th brings it to 26.
    for (int i = 0; i < 25; ++i) {
        boss->OnHit();
    }
    EXPECT_FALSE(boss->IsDefeated());
    const int shower = GM().m_showercoincount;
    boss->OnHit();
    EXPECT_EQ(boss->m_status, Status::eBossStatus_Die);
    EXPECT_EQ(PlayingClip(boss->GetGameObject()), "die");
    EXPECT_FALSE(boss->m_hpbar.Get()->ActiveSelf());
    boss->OnHit();  // no more damage once defeated
    EXPECT_EQ(boss->m_nowlife, 26.0f);

    // Copied now because the boss is gone by the time its figure is compared with it.
    const int kind = boss->m_index;
    RunBossOut(2.0f);
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_FALSE(GM().m_bBossMode);
    EXPECT_EQ(GM().m_showercoincount - shower, GameDefine::bossdiecoin);
    ASSERT_EQ(FiguresOnField(true), 1);
    engine::SceneManager::Get().ForEachObject([&](engine::GameObject* g) {
        if (const FigureMonster* f = g->GetComponent<FigureMonster>(); f && g->Name() == "figure") {
            EXPECT_EQ(f->m_index, kind);
            EXPECT_FALSE(g->FindChild("hat")->ActiveSelf());
        }
    });
}

TEST_F(BossTimeTest, OnlyAnAngryBossDropsCoins) {
    GM().HitBoss(1, 0.5f, false, true);
    EXPECT_EQ(NormalQueued(), 0);
    // The third argument is the anger: the calm call before queued nothing, this one queues a
    // coin. Its x of -4.0 is clamped to -3.3 on the way in.
    GM().HitBoss(1, -4.0f, true, true);
    ASSERT_EQ(NormalQueued(), 1);
    EXPECT_EQ(GM().m_nc_list[static_cast<size_t>(GM().m_nc_s_idx)], -3.3f);

    // The boss has to outlast all 60 hits below, which a low level would not allow; at level 7 it
    // falls on the 26th.
    AtLevel(80);
    FillRail();
    BossMonster* boss = BringBoss();
    ASSERT_NE(boss, nullptr);
    int angerSeen = 0;
    for (int i = 0; i < 60; ++i) {
        const int before = NormalQueued();
        boss->OnHit();
        // Anger is read after the hit, so the very hit that angers the boss already drops a coin.
        EXPECT_EQ(NormalQueued() - before, boss->m_bAngry ? 1 : 0) << i;
        angerSeen += boss->m_bAngry ? 1 : 0;
        if (boss->m_bAngry) {
            EXPECT_EQ(boss->m_movespeed, BossMonster::fastmovespeed);
            boss->m_bAngry = false;  // calm again for the next draw
            boss->m_movespeed = BossMonster::movespeed;
        }
    }
    // A quarter of the calm hits anger it; 60 draws without one are all but impossible.
    EXPECT_GT(angerSeen, 0);
    // About 15 of the 60 hits are expected to anger it, with a spread of roughly 3.4, so 40 is far
    // out of reach for a correct draw.
    EXPECT_LT(angerSeen, 40);
}

TEST_F(BossTimeTest, AngerEndsOnlyAtATurn) {
    FillRail();
    BossMonster* boss = BringBoss();
    ASSERT_NE(boss, nullptr);
    boss->DoCmd(Status::eBossStatus_MoveLeft);
    boss->m_bAngry = true;
    boss->m_movespeed = BossMonster::fastmovespeed;
    // The anger has run out, yet the boss must stay angry and fast while it keeps walking left.
    // The turn is what checks the time.
    boss->m_fAngryTime = Now();  // already over
    Seconds(0.2f);
    EXPECT_TRUE(boss->m_bAngry);
    EXPECT_EQ(boss->m_status, Status::eBossStatus_MoveLeft);
    for (int i = 0; i < 120 && boss->m_status == Status::eBossStatus_MoveLeft; ++i) {
        Frames(1, kFrame);
    }
    EXPECT_EQ(boss->m_status, Status::eBossStatus_MoveRight);
    EXPECT_FALSE(boss->m_bAngry);
    EXPECT_EQ(boss->m_movespeed, BossMonster::movespeed);
    // The turn's target is still drawn angry: somewhere in [-4, -2].
    EXPECT_LE(boss->m_targetx, -0.5f * BossMonster::endx);
    EXPECT_GE(boss->m_targetx, -BossMonster::endx);
}

TEST_F(BossTimeTest, BossWhoseTimeEndsWalkingRightLeavesRightWithNoFigure) {
    FillRail();
    BossMonster* boss = BringBoss();
    ASSERT_NE(boss, nullptr);
    boss->DoCmd(Status::eBossStatus_MoveRight);
    // The end time is moved to now, but the boss is in mid-walk and has to go through ExitRight
    // before End.
    boss->m_fEndTime = Now();
    const int shower = GM().m_showercoincount;
    float lastx = boss->m_pos.x;
    bool alwaysRight = true;
    std::vector<Status> seen;
    for (int i = 0; i < 600 && Boss(); ++i) {
        // Right is towards smaller x here, so x may not grow from one frame to the next. The boss
        // is read only while Boss() finds it, and lastx keeps its final position for the check
        // after it is gone.
        alwaysRight = alwaysRight && boss->m_pos.x <= lastx;
        lastx = boss->m_pos.x;
        if (seen.empty() || seen.back() != boss->m_status) {
            seen.push_back(boss->m_status);
        }
        Frames(1, kFrame);
    }
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_TRUE(alwaysRight);
    EXPECT_EQ(seen, (std::vector<Status>{Status::eBossStatus_MoveRight,
                                         Status::eBossStatus_ExitRight, Status::eBossStatus_End}));
    EXPECT_LT(lastx, -7.9f);
    EXPECT_EQ(GM().m_showercoincount, shower);
    EXPECT_EQ(FiguresOnField(true), 0);
}

TEST_F(BossTimeTest, BossTimeThatCannotStartIsDropped) {
    struct Case {
        const char* why;
        // Names the GameManager flag that blocks the start. It is null for the case where the
        // status alone does so.
        bool GameManager::*flag;
        eGameManagerStatus status;
    };
    const Case cases[] = {
        {"level-up", &GameManager::m_bLevelUpIng, eGameManagerStatus::GamePlay},
        {"jackpot due", &GameManager::m_bJackPotStart, eGameManagerStatus::GamePlay},
        {"boss time", &GameManager::m_bBossMode, eGameManagerStatus::GamePlay},
        {"jackpot", nullptr, eGameManagerStatus::JackPot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        if (c.flag) {
            GM().*c.flag = true;
        }
        GM().m_status = c.status;
        GM().BossTimeStart();
        EXPECT_FALSE(GM().m_bossmodetext->ActiveSelf());
        // Looks for the delayed start as well as the banner, because a boss time left pending
        // would break out seconds later.
        EXPECT_FALSE(GM().IsInvoking("doBossFightStart"));
        // Puts the field back, so that the next case is blocked by its own condition and not by
        // this one.
        if (c.flag) {
            GM().*c.flag = false;
        }
        GM().m_status = eGameManagerStatus::GamePlay;
    }
    EXPECT_FALSE(GM().m_bBossMode);
}

}  // namespace
