// The shop's and the menu's content as the file describes it: the components and children the
// code binds, offers whose buttons run the shop's methods, the figure buttons' pictures with
// the locked one where FigureIcon looks, and both panels starting closed.
#include "content/SceneFileFixture.h"
#include "definitions/GameUtility.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPanel.h"
#include "platform/ui/UISprite.h"
#include "platform/ui/UIToggle.h"
#include "ui/FigureIcon.h"
#include "ui/FigureWindow.h"
#include "ui/MenuScript.h"
#include "ui/ShopScript.h"

using engine::GameObject;

namespace {

// Finds the two panels by path and looks up their parts by name through one helper. The shop test
// ties an entry's place in its list to the method name on its button, and the menu test does the
// same for the figure buttons. No button is pressed, so what is checked is the wiring and the
// layout, not what the methods do. Each panel is asserted first because the later lookups start
// from it.
constexpr const char* kShop = "/UICamera/PanelManager/ShopPanel";
constexpr const char* kMenu = "/UICamera/PanelManager/MenuPanel";

using ShopMenuContent = SceneFileFixture;

// Both panels are closed while the tests search them, so the lookup has to work below an inactive
// root. The tests take a null result as a missing object.
GameObject* Below(GameObject* root, std::string_view name) {
    return GameUtility::FindChildObject(root, name, true);
}

TEST_F(ShopMenuContent, TheShopHasItsTabsAndEveryOffer) {
    GameObject* shop = Find(kShop);
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(shop->ActiveSelf()) << "the shop starts closed";
    EXPECT_NE(shop->GetComponent<ShopScript>(), nullptr);
    EXPECT_NE(shop->GetComponent<engine::UIPanel>(), nullptr);
    for (const char* name : {"b_tab2", "b_tab3"}) {
        GameObject* tab = Below(shop, name);
        ASSERT_NE(tab, nullptr) << name;
        EXPECT_NE(tab->GetComponent<engine::UIButton>()->Label(), nullptr) << name;
    }
    for (const char* name : {"tab2_area", "tab3_area"}) {
        ASSERT_NE(Below(shop, name), nullptr) << name;
        // Hidden where no screen reaches: 1536 x 2048 shows x -72..72.
        EXPECT_GT(Below(shop, name)->GetTransform().LocalPosition().x, 80.0f) << name;
    }
    // One shop list and the exact number of offers it must hold.
    struct List {
        const char* name;
        int count;
    };
    for (const List& list : {List{"itemlist_coin", 5}, List{"itemlist_item", 17}}) {
        GameObject* l = Below(shop, list.name);
        ASSERT_NE(l, nullptr) << list.name;
        // The exact count keeps Child(i) in range below and also catches an extra entry, not just
        // a lost one.
        ASSERT_EQ(static_cast<int>(l->ChildCount()), list.count) << list.name;
        for (int i = 0; i < list.count; ++i) {
            GameObject* entry = l->Child(static_cast<size_t>(i));
            auto* button = entry->GetComponent<engine::UIButton>();
            ASSERT_NE(button, nullptr) << list.name << " " << i;
            // The count also tells the lists apart: 5 means the coin list, with BuyCoin0 to
            // BuyCoin4, and otherwise the shop script names the method for items 0 to 16. Changing
            // the number of coin offers therefore means changing this test as well.
            const std::string method =
                list.count == 5 ? "BuyCoin" + std::to_string(i) : ShopScript::ItemMethodName(i);
            EXPECT_EQ(button->Method(), method);
            // The object is tested before its component in one expression, so a missing label is
            // reported and the remaining offers are still checked.
            for (const char* label : {"m_cash", "m_data", "m_exp"}) {
                GameObject* l2 = Below(entry, label);
                EXPECT_TRUE(l2 && l2->GetComponent<engine::UILabel>())
                    << list.name << " " << i << " " << label;
            }
        }
    }
}

TEST_F(ShopMenuContent, TheMenuHasItsTabsFigureButtonsViewerAndHelp) {
    GameObject* menu = Find(kMenu);
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->ActiveSelf()) << "the menu starts closed";
    EXPECT_NE(menu->GetComponent<MenuScript>(), nullptr);
    // Kept because tab1 and tab3 are compared with its position, and the title and figure buttons
    // are looked up below it.
    GameObject* tab2 = Below(menu, "tab2");
    ASSERT_NE(tab2, nullptr);
    for (const char* name : {"tab1", "tab3"}) {
        ASSERT_NE(Below(menu, name), nullptr) << name;
        EXPECT_EQ(Below(menu, name)->GetTransform().LocalPosition(),
                  tab2->GetTransform().LocalPosition())
            << name << " waits where tab2 does";
    }
    for (const std::string& name : Numbered("menu_", 1, 5)) {
        EXPECT_NE(Below(menu, name), nullptr) << name;
    }
    for (const char* name : {"opt_bgm", "opt_eff", "opt_hq"}) {
        GameObject* t = Below(menu, name);
        EXPECT_TRUE(t && t->GetComponent<engine::UIToggle>()) << name;
    }
    EXPECT_NE(Below(tab2, "title"), nullptr);
    // Objects count from 0 and methods from 1: figlist0 must run figureMon1, and the last button
    // must run the method numbered kFigures.
    for (int i = 0; i < MenuScript::kFigures; ++i) {
        GameObject* b = Below(tab2, "figlist" + std::to_string(i));
        ASSERT_NE(b, nullptr) << i;
        EXPECT_EQ(b->GetComponent<engine::UIButton>()->Method(),
                  "figureMon" + std::to_string(i + 1));
        GameObject* pic = b->FindChild("pic");
        ASSERT_TRUE(pic && pic->GetComponent<FigureIcon>()) << i;
        auto* sprite = pic->GetComponent<engine::UISprite>();
        // The locked picture lies in the same sheet as the figure's own.
        EXPECT_GE(sprite->TextureSize().x, FigureIcon::px + sprite->PixelDimensions().x) << i;
        // If a figure's own picture started at the locked picture's corner, the two could not be
        // told apart. The vectors differ as soon as one coordinate does, so sharing a row or a
        // column is allowed.
        EXPECT_NE(sprite->LowerLeftPixel(), glm::vec2(FigureIcon::px, FigureIcon::py)) << i;
    }
    GameObject* viewer = Below(menu, "FigureViewer");
    ASSERT_TRUE(viewer && viewer->GetComponent<FigureWindow>());
    for (const char* name : {"pos", "f_name", "f_exp", "f_num", "f_value"}) {
        EXPECT_NE(Below(viewer, name), nullptr) << name;
    }
    GameObject* help = Below(menu, "helplist");
    ASSERT_NE(help, nullptr);
    // Four names stand alone and the loops add 40 more: 8 plain and 8 with "_1" for each of the
    // first two groups, and 8 plain for the third, 44 in all.
    std::vector<std::string> labels = {"help_1", "help_2", "help_3", "help_30"};
    for (const char* group : {"help_1", "help_2", "help_3"}) {
        // The digit is appended straight to the group name, so group help_1 gives help_11 to
        // help_18.
        for (const std::string& n : Numbered(group, 1, 8)) {
            labels.push_back(n);
            // Converted to std::string so that the text is compared and not the two pointers.
            if (std::string(group) != "help_3") {
                labels.push_back(n + "_1");
            }
        }
    }
    for (const std::string& name : labels) {
        GameObject* l = Below(help, name);
        EXPECT_TRUE(l && l->GetComponent<engine::UILabel>()) << name;
    }
}

}  // namespace
