/*
 * Sells coin packs and items in two steps: a list button calls buy, which checks the row and the
 * balance and asks for confirmation, then OK_WYLTB repeats the checks and Carry changes the
 * profile and commits it. Between the steps the offer waits in m_savebuytype and m_savebuyindex.
 * OpenShop builds the lists on first use, stops game time and selects a tab; CloseShop restores
 * the time scale, and the end of the panel's transition deactivates the object. Buttons reach
 * their handlers by name, so the names set in BuildList must match those in bindMethods.
 */
#include "ui/ShopScript.h"

#include <cstdio>
#include <set>
#include <utility>

#include "definitions/GameDefine.h"
#include "definitions/GameUtility.h"
#include "definitions/GlobalData.h"
#include "field/GameManager.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/FieldVisitor.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"
#include "profile/UserInfo.h"
#include "scenes/SceneGameWithPuzzle.h"
#include "ui/MsgWindow.h"
#include "ui/PurchaseRecord.h"
#include "ui/WindowCommon.h"

ENGINE_REGISTER_COMPONENT(ShopScript);

namespace wc = window_common;

namespace {

constexpr const char* kPanelManager = "/UICamera/PanelManager";
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.92f, 0.1f, 1.0f};
constexpr glm::vec4 kTabShown{1.0f, 0.72f, 0.15f, 1.0f};
constexpr glm::vec4 kTabHidden{0.35f, 0.35f, 0.6f, 1.0f};
// The pending refreshes a purchase asks for: coins 0x02, owned items 0x10, crystals 0x20.
constexpr unsigned int kRefreshCoinPack = 0x02 | 0x20;
constexpr unsigned int kRefreshItemByCash = 0x10 | 0x20;
constexpr unsigned int kRefreshItemByCoin = 0x02 | 0x10;
constexpr float kRussianTabWidth = 10.0f;

engine::UILabel* LabelBelow(engine::GameObject* entry, std::string_view name) {
    engine::GameObject* obj = entry ? GameUtility::FindChildObject(entry, name, true) : nullptr;
    return obj ? obj->GetComponent<engine::UILabel>() : nullptr;
}

void SetEntryText(engine::GameObject* entry, std::string_view name, const std::string& text,
                  const glm::vec4* colour = nullptr) {
    if (engine::UILabel* label = LabelBelow(entry, name)) {
        label->SetText(text);
        if (colour) {
            label->SetColor(*colour);
        }
    }
}

// Gives null for a missing list or an index past its children, so a scene with fewer entries than
// offers is tolerated.
engine::GameObject* ListChild(engine::GameObject* list, int i) {
    if (!list || i < 0 || static_cast<size_t>(i) >= list->ChildCount()) {
        return nullptr;
    }
    return list->Child(static_cast<size_t>(i));
}

// The shown tab's button is disabled, and lit so the player sees which tab is shown.
void ShowTab(engine::UIButton* tab, bool shown) {
    if (!tab) {
        return;
    }
    tab->SetEnabled(!shown);
    if (auto* sprite = tab->GetGameObject()->GetComponent<engine::UISprite>()) {
        sprite->SetColor(shown ? kTabShown : kTabHidden);
    }
}

// cash1 is the price and cash2 the amount given. A price of 0 would pass CanAfford even with an
// empty balance.
bool ValidRow(const ItemDB& row) {
    return row.cash1 > 0 && row.cash2 > 0;
}

GlobalData* Global() {
    return GlobalData::GetManager();
}

}  // namespace

ShopScript::ShopScript() {
    bindMethods();
}

// Only the scene-set position is copied. The open state, the selected tab and the pending offer
// start fresh, and Awake looks up the copy's own handles.
ShopScript::ShopScript(const ShopScript& other) : ComponentT(other) {
    m_showpos = other.m_showpos;
    bindMethods();
}

// Entry 0 and the odd entries cost crystals, the other even ones coins: 3 gives "BuyItem3", 4
// gives "BuyItemUseHeart4". BuyItem and BuildList repeat this parity test, and the order of
// kItemRows depends on it, so they must change together.
std::string ShopScript::ItemMethodName(int k) {
    return (k == 0 || k % 2 == 1 ? "BuyItem" : "BuyItemUseHeart") + std::to_string(k);
}

template <int... K>
void ShopScript::bindItems(std::integer_sequence<int, K...>) {
    (BindMethod(ItemMethodName(K), &ShopScript::BuyItem<K>), ...);
}

void ShopScript::bindMethods() {
    BindMethod("BuyCoin0", &ShopScript::BuyCoin<0>);
    BindMethod("BuyCoin1", &ShopScript::BuyCoin<1>);
    BindMethod("BuyCoin2", &ShopScript::BuyCoin<2>);
    BindMethod("BuyCoin3", &ShopScript::BuyCoin<3>);
    BindMethod("BuyCoin4", &ShopScript::BuyCoin<4>);
    bindItems(std::make_integer_sequence<int, kItemOffers>{});
    BindMethod("OK_WYLTB", &ShopScript::OK_WYLTB);
    BindMethod("OK_NECoinB", &ShopScript::OK_NECoinB);
    BindMethod("OnEscFunc", &ShopScript::OnEscFunc);
    BindMethod("TransitionCompleteCloseShop", &ShopScript::TransitionCompleteCloseShop);
    // The tab buttons, and the background that swallows touches beside the shop.
    BindMethod("OnTabCoin", &ShopScript::OnTabCoin);
    BindMethod("OnTabItem", &ShopScript::OnTabItem);
    BindMethod("OnShopBack", &ShopScript::OnShopBack);
}

void ShopScript::Fields(engine::FieldVisitor& v) {
    v.Field("m_showpos", m_showpos);
}

void ShopScript::Awake() {
    engine::GameObject* self = GetGameObject();
    m_Panel = self->GetComponent<engine::UIPanel>();
    auto button = [self](std::string_view name) -> engine::UIButton* {
        engine::GameObject* obj = GameUtility::FindChildObject(self, name, true);
        return obj ? obj->GetComponent<engine::UIButton>() : nullptr;
    };
    m_tab2 = button("b_tab2");
    m_tab3 = button("b_tab3");
    m_tab2scrollarea = GameUtility::FindChildObject(self, "tab2_area", true);
    m_tab3scrollarea = GameUtility::FindChildObject(self, "tab3_area", true);
    if (engine::GameObject* area = m_tab2scrollarea.Get()) {
        // The coin area's scene position becomes the parking place for whichever area is not
        // selected, so it has to be read before OpenShop moves that area.
        m_hidepos = area->GetTransform().LocalPosition();
    }
    // The window hides itself (inactive) before the shop first wakes.
    if (engine::GameObject* msg = GameUtility::FindChildObject(kPanelManager, "MsgPanel", true)) {
        m_MsgWindow = msg->GetComponent<MsgWindow>();
    }
    if (!m_Panel.Get() || !m_tab2scrollarea.Get() || !m_tab3scrollarea.Get() ||
        !m_MsgWindow.Get()) {
        std::fprintf(stderr,
                     "ShopScript: the shop lacks its panel, \"tab2_area\", \"tab3_area\" or the "
                     "message window; it will not open\n");
    }
    // A shop that starts closed in the scene wakes when it first opens.
    if (!m_bOpening) {
        self->SetActive(false);
    }
}

void ShopScript::BuildList() {
    // OpenShop tests this flag, so the lists are built once per shop object. Later changes to the
    // coin amounts shown go through DCTimeUpdate.
    m_bStart = true;
    engine::GameObject* self = GetGameObject();
    if (engine::UIButton* coinTab = m_tab2.Get()) {
        wc::SetLabelText(coinTab->Label(), wc::Text(eStrIndex::ButtonHeart));
    }
    if (engine::UIButton* itemTab = m_tab3.Get()) {
        engine::UILabel* label = itemTab->Label();
        wc::SetLabelText(label, wc::Text(eStrIndex::ButtonItem));
        // A boxed caption keeps the largest size its box holds; an unboxed one wraps narrow.
        if (label && label->Box().x <= 0.0f && GameDefine::NationCode == eNATIONCODE::RU) {
            label->SetMaxWidth(kRussianTabWidth);
        }
        wc::FitRussianCaption(label);
    }
    engine::GameObject* coins = GameUtility::FindChildObject(self, "itemlist_coin", true);
    for (int j = 0; j < kCoinOffers; ++j) {
        engine::GameObject* entry = ListChild(coins, j);
        engine::UIButton* b = entry ? entry->GetComponent<engine::UIButton>() : nullptr;
        // Entries are matched by child order, so child j is offer j. One without a button is
        // reported and skipped, and the rest are still set up.
        if (!b) {
            std::fprintf(stderr, "ShopScript: no coin offer %d in \"itemlist_coin\"\n", j);
            continue;
        }
        b->SetTarget(self, "BuyCoin" + std::to_string(j));
        // An offer with an invalid row still gets its texts, but its button is disabled.
        b->SetEnabled(OfferRow(kBuyCoin, j) != nullptr);
        ShowCoinEntry(entry, j);
    }
    engine::GameObject* items = GameUtility::FindChildObject(self, "itemlist_item", true);
    for (int k = 0; k < kItemOffers; ++k) {
        engine::GameObject* entry = ListChild(items, k);
        engine::UIButton* b = entry ? entry->GetComponent<engine::UIButton>() : nullptr;
        if (!b) {
            std::fprintf(stderr, "ShopScript: no item offer %d in \"itemlist_item\"\n", k);
            continue;
        }
        // List position and database row differ: entry 4 shows row 10, entry 5 shows row 3.
        const int r = kItemRows[static_cast<size_t>(k)];
        const ItemDB& row = Global()->GetItemDB(r);
        b->SetTarget(self, ItemMethodName(k));
        b->SetEnabled(OfferRow(k == 0 || k % 2 == 1 ? kBuyItemByCash : kBuyItemByCoin, r) !=
                      nullptr);
        SetEntryText(entry, "m_cash", std::to_string(row.cash1));
        SetEntryText(entry, "m_data", std::to_string(row.cash2));
        SetEntryText(entry, "m_exp", row.explain);
    }
}

void ShopScript::ShowCoinEntry(engine::GameObject* entry, int j) {
    const ItemDB& row = Global()->GetCoinDB(j);
    // With bTimeDC set, a row amount of 500 reads 1000, in yellow. Without a profile the plain
    // amount is shown.
    const bool doubled = UserInfo::Manager && UserInfo::Manager->bTimeDC;
    SetEntryText(entry, "m_cash", std::to_string(row.cash1));
    SetEntryText(entry, "m_data", std::to_string(doubled ? 2 * row.cash2 : row.cash2),
                 doubled ? &kYellow : &kWhite);
    SetEntryText(entry, "m_exp", row.explain);
}

void ShopScript::OnTabCoin() {
    OpenShop(1);
}

void ShopScript::OnTabItem() {
    OpenShop(2);
}

void ShopScript::OpenShop(int tabindex) {
    if (tabindex != 1 && tabindex != 2) {
        std::fprintf(stderr, "ShopScript: no tab %d\n", tabindex);
        return;
    }
    wc::PlayTouch();
    engine::GameObject* self = GetGameObject();
    // Awake may run inside SetActive(true); the flag keeps it from deactivating the shop that is
    // being opened.
    m_bOpening = true;
    self->SetActive(true);
    m_bOpening = false;
    if (!m_bStart) {
        BuildList();
    }
    const bool wasOpen = m_bOpen;
    // Only the step from closed to open saves the time scale and takes the back key. Saving again
    // on a tab switch would store the stopped scale of 0, and closing would then leave the game
    // frozen.
    if (!wasOpen) {
        m_saveTimeScale = engine::Time::TimeScale();
        engine::Time::SetTimeScale(0.0f);
        Global()->SetQuitObject(self, false);
    } else if (tabindex == m_tabindex) {
        return;
    }
    m_tabindex = tabindex;
    const bool coins = tabindex == 1;
    ShowTab(m_tab2.Get(), coins);
    ShowTab(m_tab3.Get(), !coins);
    // Tabs are switched by position: the selected area goes to m_showpos and the other to
    // m_hidepos, and neither is deactivated here.
    if (engine::GameObject* area = m_tab2scrollarea.Get()) {
        area->GetTransform().SetLocalPosition(coins ? m_showpos : m_hidepos);
    }
    if (engine::GameObject* area = m_tab3scrollarea.Get()) {
        area->GetTransform().SetLocalPosition(coins ? m_hidepos : m_showpos);
    }
    if (!wasOpen) {
        if (engine::UIPanel* panel = m_Panel.Get()) {
            panel->Show();
        }
        m_bOpen = true;
    }
}

void ShopScript::CloseShop() {
    wc::PlayTouch();
    // A second close, such as one during the closing transition, stops here after the touch sound,
    // so the time scale is not written again and the panel is not dismissed twice.
    if (!m_bOpen) {
        return;
    }
    m_bOpen = false;
    engine::Time::SetTimeScale(m_saveTimeScale);
    m_tabindex = -1;
    // With a panel, the object stays active until the transition ends. The callback is registered
    // before Dismiss, so even a transition that finishes at once finds it. Without a panel nothing
    // would report back, so the object is deactivated directly.
    if (engine::UIPanel* panel = m_Panel.Get()) {
        panel->OnNextTransitionDone(GetGameObject(), "TransitionCompleteCloseShop");
        panel->Dismiss();
    } else {
        GetGameObject()->SetActive(false);
    }
}

void ShopScript::TransitionCompleteCloseShop(engine::GameObject* /*panel*/) {
    GetGameObject()->SetActive(false);
}

void ShopScript::DCTimeUpdate() {
    engine::GameObject* coins =
        GameUtility::FindChildObject(GetGameObject(), "itemlist_coin", true);
    for (int j = 0; j < kCoinOffers; ++j) {
        // ListChild may give null for a missing entry; ShowCoinEntry then finds no labels and
        // writes nothing.
        ShowCoinEntry(ListChild(coins, j), j);
    }
}

void ShopScript::OnEscFunc() {
    // Where the game scene exists, closing is left to it. Otherwise the shop closes itself and
    // gives back the key that OpenShop took through SetQuitObject.
    if (SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance) {
        scene->CloseShop();
    } else {
        CloseShop();
        Global()->RestoreQuitObject();
    }
}

// The index is a database row, not a list position: kBuyCoin reads the coin table, the other types
// the item table.
const ItemDB* ShopScript::OfferRow(int buytype, int index) const {
    // Shared by all shop objects and kept for the whole run, so a bad row is reported once
    // although building the list, asking and confirming each test it.
    static std::set<std::pair<int, int>> reported;
    const ItemDB& row =
        buytype == kBuyCoin ? Global()->GetCoinDB(index) : Global()->GetItemDB(index);
    if (ValidRow(row)) {
        return &row;
    }
    if (reported.insert({buytype, index}).second) {
        std::fprintf(stderr,
                     "ShopScript: %s row %d has no valid price or amount (%d, %d); the offer "
                     "is not sold\n",
                     buytype == kBuyCoin ? "coin pack" : "item", index, row.cash1, row.cash2);
    }
    return nullptr;
}

// A missing profile counts as unable to pay, which is what lets Carry dereference
// UserInfo::Manager. A balance equal to the price is enough: 50 coins buy a row priced 50.
bool ShopScript::CanAfford(int buytype, const ItemDB& row) {
    const UserInfo* user = UserInfo::Manager;
    if (!user) {
        return false;
    }
    MsgWindow* msg = m_MsgWindow.Get();
    if (buytype == kBuyItemByCoin) {
        if (user->CoinNum >= row.cash1) {
            return true;
        }
        // Short of coins, the player is offered a way to the coin tab through OK_NECoinB; short of
        // crystals, only a notice appears.
        if (msg) {
            msg->MsgNotEnoughCoinAndBuy(GetGameObject(), "OK_NECoinB");
        }
        return false;
    }
    if (user->Cash >= row.cash1) {
        return true;
    }
    if (msg) {
        msg->MsgNotice(eStrIndex::MsgNotEnoughCrystal);
    }
    return false;
}

void ShopScript::buy(int buytype, int index) {
    wc::PlayTouch();
    const ItemDB* row = OfferRow(buytype, index);
    if (!row || !CanAfford(buytype, *row)) {
        return;
    }
    // The confirmation comes back by name and without arguments, so the offer has to be kept in
    // these fields until then.
    m_savebuytype = buytype;
    m_savebuyindex = index;
    if (MsgWindow* msg = m_MsgWindow.Get()) {
        msg->MsgWouldYouLikeToBuy(GetGameObject(), "OK_WYLTB");
    }
}

void ShopScript::OK_WYLTB() {
    const int buytype = m_savebuytype;
    // Row and balance are checked again because the balance may have changed between the question
    // and the answer.
    const ItemDB* row = OfferRow(buytype, m_savebuyindex);
    if (!row || !CanAfford(buytype, *row)) {
        return;
    }
    Carry(buytype, *row);
}

// Call only after CanAfford has returned true for this row, since the profile is used here without
// a null test.
void ShopScript::Carry(int buytype, const ItemDB& row) {
    UserInfo& user = *UserInfo::Manager;
    // Must be taken before the buy call changes a balance, or a failed commit would restore the
    // values already changed.
    const PurchaseRecord before(user);
    unsigned int refresh = 0;
    switch (buytype) {
        case kBuyCoin:
            user.BuyCoinByCash(row.cash1, row.cash2);
            refresh = kRefreshCoinPack;
            break;
        case kBuyItemByCash:
            user.BuyItemByCash(row.cash1, m_savebuyindex, row.cash2);
            refresh = kRefreshItemByCash;
            break;
        case kBuyItemByCoin:
            // The coin-priced rows in kItemRows start at 9, so row 12 is passed to the profile as
            // 3.
            user.BuyItemByCoin(row.cash1, m_savebuyindex - 9, row.cash2);
            refresh = kRefreshItemByCoin;
            break;
        default:
            return;
    }
    // The pending offer is cleared whether or not the commit succeeds, so buying again starts from
    // buy.
    m_savebuytype = 0;
    m_savebuyindex = -1;
    MsgWindow* msg = m_MsgWindow.Get();
    // A purchase is real only once it is on disk.
    if (!engine::PrefStore::Get().Commit()) {
        before.Restore(user);
        std::fprintf(stderr, "ShopScript: the store refused the purchase; it was taken back\n");
        if (msg) {
            msg->MsgNotice(eStrIndex::MsgPurchaseNotSaved);
        }
        // Restore writes all three kinds of balance, so all three are refreshed: a coin pack's
        // 0x22 becomes 0x32.
        refresh |= 0x02 | 0x10 | 0x20;
    } else if (msg) {
        msg->AfterBuyOnlyClick(buytype == kBuyCoin ? 1 : 2);
    }
    // Asked for after success and failure alike, and skipped when there is no GameManager.
    if (GameManager* field = GameManager::Manager) {
        field->SetUIIndicator(refresh);
    }
}

void ShopScript::OK_NECoinB() {
    // With the shop open on the item tab this only switches tabs; the saved time scale and the
    // back key stay as they are.
    OpenShop(1);
}
