#pragma once
// The game scene's shop ("/UICamera/PanelManager/ShopPanel"): a coin tab of packs bought with
// crystals and an item tab of items bought with crystals or coins. Open, it stops game time
// (restoring the saved scale on close) and holds the back key; every purchase is confirmed in
// the message window, carried out by the profile and committed to the store at once. A
// purchase the store refuses to write is taken back and the player is told, so a failed save
// never loses or creates coins or crystals. An offer whose row has no valid price or amount is
// not sold (reported once by name).
//
// Main thread only. The button methods ("BuyCoin0".., "BuyItem0", "BuyItemUseHeart2"..), the
// answers "OK_WYLTB", "OK_NECoinB", "OnEscFunc" and "TransitionCompleteCloseShop" are reached
// by name. The game scene opens it (OpenShop) and closes it (its own CloseShop).
#include <array>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace engine {
class UIButton;
class UIPanel;
}  // namespace engine

class ItemDB;
class MsgWindow;

class ShopScript : public engine::ComponentT<ShopScript, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "ShopScript";
    static constexpr int kCoinOffers = 5;
    static constexpr int kItemOffers = 17;
    // The item-database row each entry of the item list shows.
    static constexpr std::array<int, kItemOffers> kItemRows = {0, 1,  9, 2,  10, 3,  11, 4, 12,
                                                               5, 13, 6, 14, 7,  15, 8,  16};
    // Buy types: a coin pack, an item for crystals, an item for coins.
    static constexpr int kBuyCoin = 1;
    static constexpr int kBuyItemByCash = 2;
    static constexpr int kBuyItemByCoin = 3;

    engine::Handle<engine::UIPanel> m_Panel;
    engine::Handle<engine::GameObject> m_tab2scrollarea;
    engine::Handle<engine::GameObject> m_tab3scrollarea;
    engine::Handle<engine::UIButton> m_tab2;
    engine::Handle<engine::UIButton> m_tab3;
    // Set in the scene: where the selected tab's area stands.
    glm::vec3 m_showpos{0.0f};
    glm::vec3 m_hidepos{0.0f};
    int m_tabindex = -1;
    bool m_bOpen = false;
    engine::Handle<MsgWindow> m_MsgWindow;
    int m_savebuytype = 0;
    int m_savebuyindex = -1;
    float m_saveTimeScale = 1.0f;
    bool m_bStart = false;

    ShopScript();
    ShopScript(const ShopScript& other);

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    // 1: coins, 2: items. Opens the shop, or switches tabs while open.
    void OpenShop(int tabindex);
    void CloseShop();
    void TransitionCompleteCloseShop(engine::GameObject* panel);
    void DCTimeUpdate();
    void OnEscFunc();
    void buy(int buytype, int index);
    void OK_WYLTB();
    void OK_NECoinB();
    void OnTabCoin();
    void OnTabItem();
    void OnShopBack() {}

    // The item list entry k's method name: "BuyItem" + k, or "BuyItemUseHeart" + k for the
    // coin-priced entries.
    static std::string ItemMethodName(int k);

private:
    template <int J>
    void BuyCoin() {
        buy(kBuyCoin, J);
    }
    template <int K>
    void BuyItem() {
        buy(K == 0 || K % 2 == 1 ? kBuyItemByCash : kBuyItemByCoin, kItemRows[K]);
    }
    template <int... K>
    void bindItems(std::integer_sequence<int, K...>);
    void bindMethods();
    void BuildList();
    void ShowCoinEntry(engine::GameObject* entry, int j);
    // The row a purchase reads; nullptr (reported once) when it has no valid price or amount.
    const ItemDB* OfferRow(int buytype, int index) const;
    // True when the balance covers the row; otherwise tells the player what is short.
    bool CanAfford(int buytype, const ItemDB& row);
    void Carry(int buytype, const ItemDB& row);

    bool m_bOpening = false;
};
