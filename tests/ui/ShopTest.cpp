// The shop on the real game scene, tapped as a player taps it: coin packs and items, their
// confirmations and notices, the tabs, the frozen field and the back key, bad offer rows and a
// store that refuses to write.
#include "ui/ShopScript.h"

#include <gtest/gtest.h>

#include "definitions/GameUtility.h"
#include "definitions/GlobalData.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "scenes/GameSceneFixture.h"

using engine::GameObject;
using storage_test::RawDb;
using storage_test::TempDir;

namespace {

// Drives the shop inside the running game scene through taps on named button methods, then
// compares the profile, the preference store, the labels and the message window. A purchase goes
// from the offer to a confirmation in the message window, and its OK changes the balance and the
// items and commits them. The same window then shows the result, so it needs another OK before the
// next offer is tapped. The shop also freezes the time scale and takes the back key, and closing
// must restore both.
class ShopTest : public GameSceneFixture {
protected:
    static ShopScript& Shop() { return *Scene()->m_ShopPanel; }
    static GameObject* Find(std::string_view name) {
        return GameUtility::FindChildObject(Shop().GetGameObject(), name, true);
    }
    // Entries repeat the same label names, so the entry is found first and the label inside it.
    // Returns null if either is missing; the tests use the result unchecked, so a wrong name ends
    // in a crash and not in a failed check.
    static engine::UILabel* Label(std::string_view entry, std::string_view name) {
        GameObject* e = Find(entry);
        GameObject* l = e ? GameUtility::FindChildObject(e, name, true) : nullptr;
        return l ? l->GetComponent<engine::UILabel>() : nullptr;
    }
    static glm::vec3 AreaPos(const char* name) {
        return Find(name)->GetTransform().LocalPosition();
    }
    static std::string Str(eStrIndex i) { return GlobalData::GetManager()->GetString(i); }
    // Opens the shop on a tab from the play panel's buttons.
    void Open(int tab) {
        // Tab 1 sells coins and tab 2 items. A failed ASSERT leaves only this helper, not the
        // calling test, which then goes on with the shop closed.
        ASSERT_TRUE(Tap(tab == 1 ? "OnShopOpenCoin" : "OnShopOpenItem"));
        ASSERT_TRUE(Shop().m_bOpen);
        ASSERT_EQ(Shop().m_tabindex, tab);
    }
    // Taps an offer, then OK on the confirmation.
    void BuyAndConfirm(std::string_view method) {
        // On return the message window shows the outcome, which may be a refusal, and is still
        // open.
        ASSERT_TRUE(Tap(method)) << method;
        ASSERT_TRUE(Window().IsShown());
        ASSERT_EQ(Window().Text(), Str(eStrIndex::MsgBuy));
        ASSERT_TRUE(Tap("OnButtonOK"));
    }
};

TEST_F(ShopTest, CoinPacksAreDoubledAndYellowDuringTheDoubleChance) {
    User().Cash = 30;
    // Set before the shop opens, so the labels are filled with the doubled amounts: pack 0
    // normally gives 55 and now 110, for the same 5 crystals.
    User().bTimeDC = true;
    Open(1);
    EXPECT_EQ(Label("coin0", "m_cash")->Text(), "5");
    EXPECT_EQ(Label("coin0", "m_data")->Text(), "110");
    EXPECT_EQ(Label("coin4", "m_data")->Text(), "3000");
    const glm::vec4 yellow = Label("coin0", "m_data")->GetColor();
    EXPECT_GT(yellow.r, 0.9f);
    EXPECT_LT(yellow.b, 0.5f);

    const int coins = User().CoinNum;
    BuyAndConfirm("BuyCoin0");
    EXPECT_EQ(User().CoinNum, coins + 110);
    EXPECT_EQ(User().Cash, 25);
    EXPECT_EQ(Prefs().GetInt("c"), coins + 110);
    EXPECT_EQ(Prefs().GetInt("g"), 25);
    EXPECT_FALSE(Prefs().HasPendingChanges()) << "a purchase is committed at once";
    EXPECT_EQ(Window().Text(), Str(eStrIndex::MsgPurchasedCoin));
    ASSERT_TRUE(Tap("OnButtonOK"));

    // The end of the double chance reaches the shop through the game scene.
    User().bTimeDC = false;
    // Called after the flag is cleared; the open shop then shows the plain amount in white again
    // without being reopened.
    Scene()->DCTimeUpdate();
    EXPECT_EQ(Label("coin0", "m_data")->Text(), "55");
    EXPECT_EQ(Label("coin0", "m_data")->GetColor(), glm::vec4(1.0f));
}

TEST_F(ShopTest, ItemRowZeroGivesOneOfEachForTwentyCrystals) {
    User().Cash = 30;
    // Starting from two of each, a result of 3 proves that the pack adds to what is owned. From
    // zero, overwriting the counts with 1 would look the same.
    User().m_item_itm.fill(2);
    ASSERT_TRUE(Tap("OnMyItemView"));  // the owned-item list stays open under the shop
    GameObject* wallCount = engine::SceneManager::Get().Find(
        "/UICamera/PanelManager/PlayPanel/a_r/u_myitem/u_myitemlist/t_i_1");
    ASSERT_NE(wallCount, nullptr);
    EXPECT_EQ(wallCount->GetComponent<engine::UILabel>()->Text(), "2");
    Open(2);
    EXPECT_EQ(Label("item0", "m_cash")->Text(), "20");
    EXPECT_EQ(Label("item0", "m_exp")->Text(), GlobalData::GetManager()->GetItemDB(0).explain);
    BuyAndConfirm("BuyItem0");
    EXPECT_EQ(User().Cash, 10);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(User().m_item_itm[static_cast<size_t>(i)], 3) << "item " << i;
        EXPECT_EQ(Prefs().GetInt("i" + std::to_string(i)), 3) << "item " << i;
    }
    EXPECT_EQ(Window().Text(), Str(eStrIndex::MsgPurchasedItem));
    EXPECT_TRUE(Shop().m_bOpen);
    // The list under the shop gets a frame to show the new count.
    Frames(1);
    EXPECT_EQ(wallCount->GetComponent<engine::UILabel>()->Text(), "3");
}

TEST_F(ShopTest, ACoinPricedItemAtExactlyThePriceLeavesNoCoins) {
    User().CoinNum = 80;  // the ice's coin price
    Open(2);
    EXPECT_EQ(Label("item2", "m_cash")->Text(), "80");
    BuyAndConfirm("BuyItemUseHeart2");
    // The lower edge of what is allowed: a balance equal to the price is enough. The next test
    // starts one coin below it.
    EXPECT_EQ(User().CoinNum, 0);
    EXPECT_EQ(User().m_item_itm[ToInt(eGameItem::Ice)], 1);
    EXPECT_EQ(Prefs().GetInt("c"), 0);
}

TEST_F(ShopTest, ShortBalancesAskOrTellAndChangeNothing) {
    // Coins short for an item: the question leads to the coin tab.
    User().CoinNum = 79;
    User().Cash = 3;
    Open(2);
    ASSERT_TRUE(Tap("BuyItemUseHeart2"));
    EXPECT_EQ(Window().Text(), Str(eStrIndex::MsgNotEnoughCoinAndBuy));
    ASSERT_TRUE(Tap("OnButtonOK"));
    EXPECT_EQ(Shop().m_tabindex, 1);
    // Switching tabs moves the areas: the coin offers sit in tab2_area and the item offers in
    // tab3_area, and the one not shown goes to the hide position.
    EXPECT_EQ(AreaPos("tab2_area"), Shop().m_showpos);
    EXPECT_EQ(AreaPos("tab3_area"), Shop().m_hidepos);

    // Crystals short: a notice in the player's language, no question.
    ASSERT_TRUE(Tap("BuyCoin0"));
    EXPECT_EQ(Window().Text(), Str(eStrIndex::MsgNotEnoughCrystal));
    // Without a cancel button the window is a plain notice that can only be acknowledged.
    EXPECT_FALSE(Window().m_cancel.Get()->ActiveSelf());
    ASSERT_TRUE(Tap("OnButtonOK"));
    EXPECT_EQ(User().CoinNum, 79);
    EXPECT_EQ(User().Cash, 3);

    // The balance is checked again when the player confirms.
    User().Cash = 5;
    ASSERT_TRUE(Tap("BuyCoin0"));
    User().Cash = 4;
    ASSERT_TRUE(Tap("OnButtonOK"));
    EXPECT_EQ(User().Cash, 4);
    EXPECT_EQ(User().CoinNum, 79);
}

TEST_F(ShopTest, ReopeningTheShownTabOnlyClicks) {
    engine::Time::SetTimeScale(0.5f);
    Open(2);
    GameObject* quit = GlobalData::GetManager()->QuitObject.Get();
    GameObject* prev = GlobalData::GetManager()->prevQuitObject.Get();
    const glm::vec3 items = AreaPos("tab3_area");
    // Opening has already set the time scale to 0. A second call that saved it again would store 0
    // in place of 0.5, and closing would leave the field frozen. Saving the back-key objects again
    // would likewise make the shop its own predecessor.
    Shop().OpenShop(2);
    EXPECT_EQ(Shop().m_tabindex, 2);
    EXPECT_EQ(AreaPos("tab3_area"), items);
    EXPECT_EQ(Shop().m_saveTimeScale, 0.5f) << "the saved scale stays the one from before";
    EXPECT_EQ(GlobalData::GetManager()->QuitObject.Get(), quit);
    EXPECT_EQ(GlobalData::GetManager()->prevQuitObject.Get(), prev);
    // The other tab switches, still open.
    ASSERT_TRUE(Tap("OnTabCoin"));
    EXPECT_EQ(Shop().m_tabindex, 1);
    EXPECT_FALSE(Shop().m_tab2.Get()->IsEnabled()) << "the shown tab's button is disabled";
    EXPECT_TRUE(Shop().m_tab3.Get()->IsEnabled());
}

TEST_F(ShopTest, ClosingRestoresTheTimeScaleItFound) {
    // The scale of 0 covers a field that was already frozen: closing must leave it so and not fall
    // back to 1.
    for (float scale : {0.5f, 0.0f, 1.0f}) {
        engine::Time::SetTimeScale(scale);
        Scene()->OnShopOpenItem();
        EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
        Frames(2);
        ASSERT_TRUE(Tap("CloseShop"));
        EXPECT_EQ(engine::Time::TimeScale(), scale);
        Frames(30);  // the dismiss runs on real time, then the shop is inactive
        EXPECT_FALSE(Shop().GetGameObject()->ActiveSelf());
    }
}

TEST_F(ShopTest, BackKeyCancelsTheConfirmationThenClosesTheShop) {
    User().Cash = 30;
    Open(2);
    ASSERT_TRUE(Tap("BuyItem1"));
    ASSERT_TRUE(Window().IsShown());
    Back();
    EXPECT_FALSE(Window().IsShown());
    EXPECT_TRUE(Shop().m_bOpen);
    EXPECT_EQ(User().Cash, 30) << "back is no purchase";
    // The back key passes along a chain of scene, shop and confirmation. Each press closes the top
    // one and hands the key to the one below, so the shop holds it now and the scene after the
    // next press.
    EXPECT_EQ(GlobalData::GetManager()->QuitObject.Get(), Shop().GetGameObject());
    Back();
    EXPECT_FALSE(Shop().m_bOpen);
    EXPECT_EQ(GlobalData::GetManager()->QuitObject.Get(), Scene()->GetGameObject());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // The next back key is the game scene's own question again.
    Back();
    EXPECT_EQ(Window().Text(), Str(eStrIndex::MsgGotoMenu));
}

TEST_F(ShopTest, AnOfferWithoutAValidPriceIsNotSold) {
    User().Cash = 30;
    // Changed before Open, which leaves the button of that row disabled.
    GlobalData::GetManager()->m_itemdbcontainer[11].cash1 = 0;  // item row 1: the ice
    testing::internal::CaptureStderr();
    Open(2);
    // Calls the purchase directly, past the disabled button, to show that buy() itself opens no
    // confirmation for such a row.
    Shop().buy(ShopScript::kBuyItemByCash, 1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("item row 1 has no valid price"), std::string::npos) << log;
    EXPECT_FALSE(Find("item1")->GetComponent<engine::UIButton>()->IsEnabled());
    EXPECT_FALSE(Window().IsShown());
    EXPECT_EQ(User().Cash, 30);
    EXPECT_EQ(User().m_item_itm[0], 0);
}

TEST_F(ShopTest, APurchaseTheStoreRefusesIsTakenBackAndThePlayerTold) {
    TempDir dir;
    const auto file = dir / engine::PrefStore::kFileName;
    // Puts a store backed by a real file in place, so that a second connection can lock it.
    engine::PrefStore::Install(engine::PrefStore::Open(file));
    // The new file gets a full profile first, then the balances below are set alike in memory and
    // in the store. That gives a committed state to compare with after the refused purchases.
    User().Save();
    ASSERT_TRUE(Prefs().Commit());
    User().Cash = 30;
    User().CoinNum = 100;
    Prefs().SetInt("g", 30);
    Prefs().SetInt("c", 100);
    ASSERT_TRUE(Prefs().Commit());

    Open(2);
    // A separate connection to the same SQLite file. While its transaction is open nobody else can
    // write, so the commit of each purchase fails.
    RawDb other(file);
    ASSERT_EQ(other.Exec("BEGIN IMMEDIATE"), "");  // holds the write lock: commits fail
    testing::internal::CaptureStderr();
    BuyAndConfirm("BuyItem0");
    EXPECT_EQ(Window().Text(), Str(eStrIndex::MsgPurchaseNotSaved));
    ASSERT_TRUE(Tap("OnButtonOK"));
    // The first purchase was paid in crystals and this one in coins, so the taking back is checked
    // for both balances.
    BuyAndConfirm("BuyItemUseHeart2");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("taken back"), std::string::npos) << log;
    EXPECT_EQ(Window().Text(), Str(eStrIndex::MsgPurchaseNotSaved));
    EXPECT_EQ(User().Cash, 30);
    EXPECT_EQ(User().CoinNum, 100);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(User().m_item_itm[static_cast<size_t>(i)], 0) << "item " << i;
    }
    ASSERT_EQ(other.Exec("ROLLBACK"), "");
    // If the refused purchases had left their values waiting in the store, this commit would write
    // them now that the lock is gone.
    Frames(1);  // the end-of-frame commit works again

    // A newly opened store reads what is in the file, not what the installed one holds in memory.
    auto reader = engine::PrefStore::Open(file);
    EXPECT_EQ(reader->GetInt("g"), 30);
    EXPECT_EQ(reader->GetInt("c"), 100);
    EXPECT_EQ(reader->GetInt("i0"), 0);
    // With the store writable again the same purchase goes through.
    ASSERT_TRUE(Tap("OnButtonOK"));
    BuyAndConfirm("BuyItem0");
    EXPECT_EQ(User().Cash, 10);
    EXPECT_EQ(engine::PrefStore::Open(file)->GetInt("g"), 10);
}

}  // namespace
