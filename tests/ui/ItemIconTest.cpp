// Item timer icons and the owned-item list of the play panel.
#include "ui/ItemIconScript.h"

#include "field/FieldObjectsScene.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UISprite.h"
#include "ui/MyItemListScript.h"

namespace {

// Works on the icons and the list of the built field scene, found by path or through the game
// manager, so a renamed scene object breaks these tests as well.
class ItemIconTest : public FieldObjectsScene {
protected:
    static ItemIconScript* Icon(const std::string& name) {
        return Get<ItemIconScript>("/UICamera/PanelManager/PlayPanel/" + name);
    }
    MyItemListScript& List() { return *GM().m_myitemlistscript; }
    std::string Count(int item) {
        return List()
            .m_itemnumlist[static_cast<size_t>(item)]
            ->GetComponent<engine::UILabel>()
            ->Text();
    }
    // Visibility toggles seen over `seconds`, frame by frame.
    int Blinks(ItemIconScript* icon, float seconds) {
        // Compares each frame with the one before, so the state at the call is the baseline and
        // does not count. Adding 0.5 rounds to the nearest frame; truncation could drop one when
        // the division lands just under a whole number.
        int toggles = 0;
        bool last = icon->IsVisible();
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            Frames(1, kFrame);
            toggles += icon->IsVisible() != last ? 1 : 0;
            last = icon->IsVisible();
        }
        return toggles;
    }
};

TEST_F(ItemIconTest, IconsStartHiddenAndBlinkInTheirLastTenSeconds) {
    ItemIconScript* icon = Icon("h_i_ms");
    EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
    icon->SetItem(eGameItem::MultiShot);
    // Set by hand so that the end of the timer has something to clear; the test checks below that
    // it stays true until then.
    GM().m_bMultiShot = true;
    icon->GoStart();
    EXPECT_TRUE(icon->GetGameObject()->ActiveSelf());
    // The three spans meet at the edges of a 60 s timer: nothing up to 49.9 s, blinking up to 59.9
    // s, and the end inside the last 0.2 s. Ten seconds at 0.5 s would be 20 toggles; 19 is
    // allowed because the count stops just short of the end.
    EXPECT_EQ(Blinks(icon, 49.9f), 0);
    // Every 0.5 s for the last 10 s, and the sprite follows.
    const int blinks = Blinks(icon, 10.0f);
    EXPECT_GE(blinks, 19);
    EXPECT_LE(blinks, 20);
    EXPECT_EQ(icon->GetGameObject()->GetComponent<engine::UISprite>()->IsVisible(),
              icon->IsVisible());
    EXPECT_TRUE(GM().m_bMultiShot);
    Seconds(0.2f);
    EXPECT_FALSE(icon->m_bActive);
    EXPECT_FALSE(icon->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(GM().m_bMultiShot);  // the end is reported to the game manager

    // A second start shows it again, visible.
    GM().m_bMultiShot = true;
    icon->GoStart();
    EXPECT_TRUE(icon->IsVisible());
    EXPECT_TRUE(icon->GetGameObject()->ActiveSelf());
}

// Six seconds is less than the ten of the blinking phase, so there is no steady part: 1.1 s
// already holds the toggles at about 0.5 s and 1.0 s.
TEST_F(ItemIconTest, ShortItemsBlinkFromTheStart) {
    User().m_ability[ToInt(eMonsterAbility::IceTime)] = 6.0f;
    ItemIconScript* icon = Icon("h_i_ice");
    icon->GoStart();
    EXPECT_EQ(icon->m_fEndTime - Now(), 6.0f);
    EXPECT_GE(Blinks(icon, 1.1f), 2);
}

TEST_F(ItemIconTest, ShortWallTimeKeepsALongerOne) {
    ItemIconScript* icon = Icon("h_i_wall");
    icon->GoStartShortTimeForWall();  // 0.4 x 30 s from an idle icon
    EXPECT_TRUE(icon->m_bActive);
    EXPECT_NEAR(icon->m_fEndTime - Now(), 12.0f, 1e-4f);
    // The first toggle is due ten seconds before the end: 12 - 10 = 2 s from now.
    EXPECT_NEAR(icon->m_fOnOffTime - Now(), 2.0f, 1e-4f);
    icon->GoStart();
    // The full time ends about 30 s from now, later than the 12 s of the short one, so the short
    // start must not pull the end forward.
    const float full = icon->m_fEndTime;
    icon->GoStartShortTimeForWall();
    EXPECT_EQ(icon->m_fEndTime, full);
}

TEST_F(ItemIconTest, ChangeStatusHidesOnlyIdleIcons) {
    ItemIconScript* running = Icon("h_i_dc");
    ItemIconScript* idle = Icon("h_i_ds");
    running->GoStart();
    // Shown without being started, so it is visible but has no running timer; that is the state
    // ChangeStatus() has to tell apart.
    idle->GetGameObject()->SetActive(true);
    running->ChangeStatus();
    idle->ChangeStatus();
    EXPECT_TRUE(running->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(idle->GetGameObject()->ActiveSelf());
}

TEST_F(ItemIconTest, ItemListShowsTheOwnedCountsWhileOpen) {
    EXPECT_FALSE(List().GetGameObject()->ActiveSelf());
    User().m_item_itm = {3, 0, 1, 0, 0, 2, 0, 9};
    GM().OnMyItemWindow();
    EXPECT_TRUE(List().m_bOpen);
    EXPECT_TRUE(List().GetGameObject()->ActiveSelf());
    EXPECT_EQ(Count(0), "3");
    EXPECT_EQ(Count(7), "9");

    User().m_item_itm[1] = 4;  // bought while open
    List().ReFresh();
    EXPECT_EQ(Count(1), "4");
    List().ChangeStatus();  // back to play: stays open
    EXPECT_TRUE(List().GetGameObject()->ActiveSelf());

    EXPECT_FALSE(List().ToggleWindow());
    EXPECT_FALSE(List().GetGameObject()->ActiveSelf());
    // The label keeps the old 4 although the count is 5, and catches up when the window opens
    // again.
    User().m_item_itm[1] = 5;
    List().ReFresh();  // closed: nothing to redraw
    EXPECT_EQ(Count(1), "4");
    EXPECT_TRUE(List().ToggleWindow());
    EXPECT_EQ(Count(1), "5");
}

// The status is set directly, so the same request from the play panel is tried in each of these
// states and must leave the list closed.
TEST_F(ItemIconTest, ItemListOpensOnlyInNormalPlay) {
    for (eGameManagerStatus s : {eGameManagerStatus::JackPot, eGameManagerStatus::GamePlayToJackPot,
                                 eGameManagerStatus::Tutorial}) {
        GM().m_status = s;
        GM().OnMyItemWindow();
        EXPECT_FALSE(List().m_bOpen);
    }
}

}  // namespace
