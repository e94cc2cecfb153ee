// Items: what each does when used and how the timed ones end; the side walls and the ice floor.
#include <functional>

#include "field/FieldObjectsScene.h"
#include "field/FigureMonster.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace {

// The case table's checks reach the fixture from outside, so its helpers are public.
class ItemsTest : public FieldObjectsScene {
public:
    using FieldObjectsScene::GM;
    using FieldObjectsScene::Seconds;
    using FieldObjectsScene::User;
    SideController& Side() { return *GM().m_sidectrl; }
    static ItemIconScript* Icon(const std::string& name) {
        return Get<ItemIconScript>("/UICamera/PanelManager/PlayPanel/" + name);
    }
    // Names the material the collider uses at the moment, which is how a swap of the floor's
    // friction is seen.
    std::string FloorFriction() {
        return Get<engine::Collider>("/house/bottom")->SharedMaterial()->name;
    }
    std::string FloorTexture() {
        auto* r = Get<engine::MeshRenderer>("/house/bottom");
        return r->SharedMaterial()->GetTexture()->Path();
    }
    // Counts the lit hearts wherever they stand in the array; a test that cares which one is dark
    // looks at its index.
    int HeartsShown() {
        int n = 0;
        for (engine::GameObject* h : GM().m_heartarray) {
            n += h->ActiveSelf() ? 1 : 0;
        }
        return n;
    }
    // Counts active figures by name and component together and leaves out bosses, so inactive
    // figures do not add to the result.
    static int NormalFiguresOnField() {
        int n = 0;
        engine::SceneManager::Get().ForEachObject([&](engine::GameObject* g) {
            const FigureMonster* f = g->GetComponent<FigureMonster>();
            n += f && g->Name() == "figure" && g->ActiveSelf() && !f->m_bBoss ? 1 : 0;
        });
        return n;
    }
};

// One item with its checks. whileOn runs a frame after the use and, for a timed item, again about
// a second before its end; afterEnd runs about 0.1 seconds past the end. Instant items have a
// duration of 0, so their null afterEnd is not called.
struct ItemCase {
    eGameItem item;
    float duration;  // 0: instant
    std::function<void(ItemsTest&)> whileOn;
    std::function<void(ItemsTest&)> afterEnd;
};

TEST_F(ItemsTest, EachItemTakesEffectAndEnds) {
    // Builds the two checks for an item whose effect is a single bool of the manager plus its
    // icon. The lambdas capture by value because they are called long after flag has returned;
    // references to its parameters would dangle by then.
    auto flag = [](bool GameManager::*f, const char* icon) {
        return std::pair<std::function<void(ItemsTest&)>, std::function<void(ItemsTest&)>>{
            [=](ItemsTest& t) {
                EXPECT_TRUE(t.GM().*f);
                EXPECT_TRUE(t.Icon(icon)->m_bActive);
                EXPECT_TRUE(t.Icon(icon)->GetGameObject()->ActiveSelf());
            },
            [=](ItemsTest& t) {
                EXPECT_FALSE(t.GM().*f);
                EXPECT_FALSE(t.Icon(icon)->GetGameObject()->ActiveSelf());
            }};
    };
    const auto multi = flag(&GameManager::m_bMultiShot, "h_i_ms");
    const auto dshot = flag(&GameManager::m_bDoubleShot, "h_i_ds");
    const auto dcoin = flag(&GameManager::m_bDoubleCoin, "h_i_dc");
    const ItemCase cases[] = {
        {eGameItem::Ice, 30.0f,
         [](ItemsTest& t) {
             EXPECT_EQ(t.FloorFriction(), "pm_bottom_ice");
             EXPECT_EQ(t.FloorTexture(), "textures/house/ice.png");
             EXPECT_TRUE(t.GM().m_bottomctrl->m_bIce);
             EXPECT_TRUE(t.Icon("h_i_ice")->m_bActive);
         },
         [](ItemsTest& t) {
             EXPECT_EQ(t.FloorFriction(), "pm_bottom");
             EXPECT_EQ(t.FloorTexture(), "textures/house/floor.png");
             EXPECT_FALSE(t.GM().m_bottomctrl->m_bIce);
         }},
        {eGameItem::Wall, 30.0f,
         [](ItemsTest& t) {
             EXPECT_EQ(t.Side().m_nSideStatus, 1);
             EXPECT_TRUE(t.Side().GetGameObject()->ActiveSelf());
             EXPECT_TRUE(t.Icon("h_i_wall")->m_bActive);
         },
         [](ItemsTest& t) {
             // The end of the wall time only starts the descent. The walls remain active with
             // status 2 while "side_dn" plays, and reach status 0 and go inactive once the clip is
             // over.
             EXPECT_EQ(t.Side().m_nSideStatus, 2);
             EXPECT_EQ(PlayingClip(t.Side().GetGameObject()), "side_dn");
             t.Seconds(0.6f);
             EXPECT_EQ(t.Side().m_nSideStatus, 0);
             EXPECT_FALSE(t.Side().GetGameObject()->ActiveSelf());
         }},
        {eGameItem::Unlimited, 60.0f,
         [](ItemsTest& t) {
             EXPECT_TRUE(t.GM().m_bUnlimited);
             EXPECT_TRUE(t.Icon("h_i_un")->m_bActive);
             EXPECT_EQ(t.HeartsShown(), 0);
         },
         [](ItemsTest& t) {
             EXPECT_FALSE(t.GM().m_bUnlimited);
             // Back in normal play, four of the five hearts are lit again, and the dark one is the
             // last.
             EXPECT_EQ(t.HeartsShown(), 4);
             EXPECT_FALSE(t.GM().m_heartarray[4]->ActiveSelf());
         }},
        {eGameItem::MultiShot, 60.0f, multi.first, multi.second},
        {eGameItem::DoubleShot, 60.0f, dshot.first, dshot.second},
        {eGameItem::DoubleCoin, 60.0f, dcoin.first, dcoin.second},
        {eGameItem::Lucky, 0.0f,
         [](ItemsTest& t) {
             // The gauge is filled at once and the jackpot flagged; the status change itself is
             // left to the frame update.
             EXPECT_EQ(t.User().JackPotPoint, 1.0f);
             EXPECT_TRUE(t.GM().m_bJackPotStart);
         },
         nullptr},
        {eGameItem::RandomItem, 0.0f,
         [](ItemsTest& t) {
             EXPECT_EQ(t.NormalFiguresOnField(), 1);
             engine::SceneManager::Get().ForEachObject([&](engine::GameObject* g) {
                 if (const auto* f = g->GetComponent<FigureMonster>(); f && g->Name() == "figure") {
                     // The kind is drawn from the unlocked ones: with a CanMonsterLevel of 3 it
                     // could be 0, 1 or 2.
                     EXPECT_LT(f->m_index, t.User().CanMonsterLevel);
                     // Dropped from (-1.35, 20, 1) a frame ago.
                     const glm::vec3 p = g->GetTransform().LocalPosition();
                     EXPECT_NEAR(p.x, -1.35f, 1e-4f);
                     // The wider tolerance on y leaves room for the fall during the one frame
                     // since the drop; x and z must not have moved.
                     EXPECT_NEAR(p.y, 20.0f, 0.1f);
                     EXPECT_NEAR(p.z, 1.0f, 1e-4f);
                 }
             });
         },
         nullptr},
    };
    // The cases share one scene, and nothing but the UI flags is reset between them. Lucky leaves
    // the jackpot flagged, so a timed item placed after it would run with a jackpot pending; keep
    // the timed ones first.
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(ToInt(c.item));
        // Cleared so that the item list flag checked below can only come from this use.
        GM().m_nUIIndicator = 0;
        GM().UseGameItem(c.item, true);
        EXPECT_EQ(GM().m_nUIIndicator & GameManager::kUIItemList, GameManager::kUIItemList);
        Frames(1, kFrame);
        c.whileOn(*this);
        if (c.duration > 0.0f) {
            // Brackets the end from both sides. For Ice with 30 seconds, the effect must still be
            // on at about 29 and gone at about 30.1.
            Seconds(c.duration - 1.0f);
            c.whileOn(*this);
            Seconds(1.1f);
            c.afterEnd(*this);
        }
    }
}

TEST_F(ItemsTest, UsingAnItemAgainRestartsItsFullTime) {
    GM().UseGameItem(eGameItem::MultiShot, true);
    Seconds(55.0f);
    GM().UseGameItem(eGameItem::MultiShot, true);
    // The end is set from now, not added to what was left: 5 seconds remained, and adding would
    // have given 65.
    EXPECT_NEAR(Icon("h_i_ms")->m_fEndTime, Now() + 60.0f, 1e-3f);
    // This is 109 seconds after the first use, well past its end at 60, so the effect can only
    // come from the second. Seven seconds later the second has run 61 and is over.
    Seconds(54.0f);
    EXPECT_TRUE(GM().m_bMultiShot);
    Seconds(7.0f);
    EXPECT_FALSE(GM().m_bMultiShot);

    // The ice floor: a second use restarts its time and keeps it icy.
    GM().UseGameItem(eGameItem::Ice, false);
    Seconds(20.0f);
    GM().UseGameItem(eGameItem::Ice, false);
    // 45 seconds after the first use and 25 after the second: the first end, at 30, must not have
    // turned the floor back. Six more seconds make 31 after the second use.
    Seconds(25.0f);
    EXPECT_TRUE(GM().m_bottomctrl->m_bIce);
    Seconds(6.0f);
    EXPECT_FALSE(GM().m_bottomctrl->m_bIce);
}

// The second argument picks the wording: true for an item the player used, false for one set off
// by something else on the field.
TEST_F(ItemsTest, UseNamesTheItemUsedOrSetOff) {
    GM().UseGameItem(eGameItem::Ice, true);
    EXPECT_EQ(Message(), "You used Ice Floor!");
    GM().UseGameItem(eGameItem::Wall, false);  // a wall coin paid out
    EXPECT_EQ(Message(), "Side Walls activated!");
}

TEST_F(ItemsTest, LuckyDuringABossTimeWaitsForItsEnd) {
    GM().m_bBossMode = true;
    GM().m_nUIIndicator = 0;
    GM().UseGameItem(eGameItem::Lucky, true);
    EXPECT_EQ(Message(), GlobalData::Manager->GetString(eStrIndex::MsgBeginAfterBossEvent));
    // The boss time does not hold back the gauge or the jackpot flag, which are both set within
    // the call; the player gets a different message.
    EXPECT_EQ(User().JackPotPoint, 1.0f);
    EXPECT_TRUE(GM().m_bJackPotStart);  // the frame update starts it after the boss time
    EXPECT_EQ(GM().m_nUIIndicator & GameManager::kUIItemList, GameManager::kUIItemList);
}

TEST_F(ItemsTest, SideWallStateTable) {
    // The events that can reach the walls: a request to raise or lower them, the raise given by a
    // level-up, and the end of the lowering clip.
    enum Call { Up, Down, LevelUp, DownEnd };
    // One transition. The statuses are 0 for hidden, 1 for up, 2 for going down and 3 for going
    // down with a raise waiting.
    struct Row {
        int from;
        Call call;
        int to;
        bool rises;    // the call returns true
        bool shown;    // the walls are active afterwards
        bool iconRun;  // the wall time runs afterwards
    };
    // A raise during the descent is remembered, not obeyed at once: from 2, Up leads to 3 with the
    // time stopped, and DownEnd then leads from 3 to 1 with the time running. A plain descent goes
    // from 2 to 0. In status 3 further requests change nothing, not even Down.
    const Row rows[] = {
        {0, Up, 1, true, true, true},        {0, Down, 0, false, false, false},
        {0, LevelUp, 1, true, true, true},   {1, Up, 1, false, true, true},
        {1, Down, 2, false, true, false},    {1, LevelUp, 1, false, true, true},
        {2, Up, 3, false, true, false},      {2, Down, 2, false, true, false},
        {2, LevelUp, 3, false, true, false}, {2, DownEnd, 0, false, false, false},
        {3, Up, 3, false, true, false},      {3, Down, 3, false, true, false},
        {3, LevelUp, 3, false, true, false}, {3, DownEnd, 1, false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "from " << r.from << " call " << r.call);
        ItemIconScript* icon = Icon("h_i_wall");
        // The icon starts stopped in each row, so finding it running afterwards means this call
        // started the wall time. Up from status 1 does so too, although the walls do not rise
        // again.
        icon->m_bActive = false;
        icon->GetGameObject()->SetActive(false);
        Side().m_nSideStatus = r.from;
        Side().GetGameObject()->SetActive(r.from != 0);
        // Stays false for DownEnd, whose result is not read, even in the row where the walls come
        // up again.
        bool rose = false;
        switch (r.call) {
            case Up:
                rose = Side().WallAni(true);
                break;
            case Down:
                rose = Side().WallAni(false);
                break;
            case LevelUp:
                rose = Side().WallAniForLevelUP();
                break;
            case DownEnd:
                // Stands in for the end of "side_dn", so that the row needs no frames and no clip
                // has to play out.
                Side().CallbackAniEnd(0);
                break;
        }
        EXPECT_EQ(Side().m_nSideStatus, r.to);
        EXPECT_EQ(rose, r.rises);
        EXPECT_EQ(Side().GetGameObject()->ActiveSelf(), r.shown);
        EXPECT_EQ(icon->m_bActive, r.iconRun);
    }
}

TEST_F(ItemsTest, WallCoinWhileTheWallsGoDownRaisesThemOnceDown) {
    GM().UseGameItem(eGameItem::Wall, false);
    // Ends the wall time by hand instead of running its 30 seconds; the walls start down just as
    // they do when the time runs out.
    GM().ItemTimeEnd(eGameItem::Wall);
    EXPECT_EQ(Side().m_nSideStatus, 2);
    GM().UseGameItem(eGameItem::Wall, false);  // a wall coin pays out
    GM().UseGameItem(eGameItem::Wall, false);  // further requests are ignored
    EXPECT_EQ(Side().m_nSideStatus, 3);
    Seconds(0.6f);  // "side_dn" ends after 0.5 s
    EXPECT_EQ(Side().m_nSideStatus, 1);
    EXPECT_EQ(PlayingClip(Side().GetGameObject()), "side_up");
    // The walls went up again when the clip ended, 0.1 seconds before now, and their full 30
    // seconds count from then, not from the request. The tolerance covers the frame in which the
    // end was noticed.
    EXPECT_NEAR(Icon("h_i_wall")->m_fEndTime, Now() - 0.1f + 30.0f, 0.02f);
}

TEST_F(ItemsTest, LevelUpWallTimeOnlyEverExtends) {
    // WallTime 30 s: a level-up's short time is 12 s.
    GM().UseGameItem(eGameItem::Wall, true);
    Seconds(10.0f);  // 20 s left
    const float end = Icon("h_i_wall")->m_fEndTime;
    // False because the walls are already up. With 20 seconds left, the short time of 12 would
    // bring the end nearer, so the end must stay exactly as it was.
    EXPECT_FALSE(Side().WallAniForLevelUP());
    EXPECT_EQ(Icon("h_i_wall")->m_fEndTime, end);
    Seconds(15.0f);  // 5 s left
    Side().WallAniForLevelUP();
    // With 5 seconds left the 12 reach further, so they replace the rest; adding them would have
    // given 17.
    EXPECT_NEAR(Icon("h_i_wall")->m_fEndTime, Now() + 12.0f, 1e-3f);
    // Still up at 11.9 seconds and going down at 12.1, so the walls obey the new end and not the
    // old one at 5.
    Seconds(11.9f);
    EXPECT_EQ(Side().m_nSideStatus, 1);
    Seconds(0.2f);
    EXPECT_EQ(Side().m_nSideStatus, 2);
}

TEST_F(ItemsTest, UnlimitedEndingOutsidePlayShowsNoHearts) {
    GM().UseGameItem(eGameItem::Unlimited, true);
    // The hearts belong to the play status. In the jackpot the flag is still cleared, but no
    // hearts are lit; in play the same end brings back four.
    GM().m_status = eGameManagerStatus::JackPot;
    GM().ItemTimeEnd(eGameItem::Unlimited);
    EXPECT_FALSE(GM().m_bUnlimited);
    EXPECT_EQ(HeartsShown(), 0);
}

}  // namespace
