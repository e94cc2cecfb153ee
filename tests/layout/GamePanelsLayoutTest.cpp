// The game scene's play screen, message window, shop and menu tabs, and the title's panels.
#include "layout/LayoutCheck.h"

#include "ui/AchievementsWindow.h"

using namespace layout_check;

namespace {

TEST_F(LayoutCheck, EveryPanelFitsEveryScreenInEveryLanguage) {
    ASSERT_GT(m_Fonts.LineHeight(32), 0) << "the layout check needs the game's fonts";
    for (int code = 0; code < static_cast<int>(std::size(kLanguages)); ++code) {
        const std::string lang = kLanguages[code];
        UseLanguage(code);
        AllScreens("play screen", "PlayPanel", lang);

        // The message window with the longest question it asks.
        Window().MsgOKCancel(nullptr, "", "", eStrIndex::MsgPurchaseNotSaved);
        Frames(3, 0.2f);  // long frames: the windows finish their show and hide
        AllScreens("message window", "MsgPanel", lang);
        Window().OnButtonCancel();
        Frames(3, 0.2f);  // long frames: the windows finish their show and hide

        // The shop's item and coin tabs; the menu, its collection, a figure in the viewer
        // and the three help pages.
        TapAndSettle("OnShopOpenItem", lang);
        AllScreens("shop items", "ShopPanel", lang);
        TapAndSettle("OnTabCoin", lang);
        AllScreens("shop coins", "ShopPanel", lang);
        Back();
        Frames(3, 0.2f);
        TapAndSettle("OnMenuOpen", lang);
        AllScreens("menu", "MenuPanel", lang);
        TapAndSettle("ButtonCollections", lang);
        AllScreens("collection", "MenuPanel", lang);
        TapAndSettle("figureMon1", lang);
        AllScreens("figure viewer", "MenuPanel", lang);
        TapAndSettle("figureWindowClose", lang);
        TapAndSettle("collectionsClose", lang);  // closes the menu
        TapAndSettle("OnMenuOpen", lang);
        TapAndSettle("ButtonHelp", lang);
        for (int page = 1; page <= 3; ++page) {
            AllScreens("help page " + std::to_string(page), "MenuPanel", lang);
            TapAndSettle("helpNext", lang);
        }
        TapAndSettle("helpClose", lang);
    }
    // The title screen's buttons, its options, its records and its quit question.
    for (int code = 0; code < static_cast<int>(std::size(kLanguages)); ++code) {
        const std::string lang = kLanguages[code];
        GlobalData::GetManager()->ChangeNationCode(static_cast<eNATIONCODE>(code));
        ASSERT_TRUE(SceneManager::Get().LoadSceneNow("SceneTitle"));
        Frames(3, 0.2f);
        AllScreens("title", "buttonlist", lang);
        TapAndSettle("OnButton3", lang);
        AllScreens("title options", "option", lang);
        TapAndSettle("OptionClose", lang);
        // The records page as the title's records button opens it.
        Find("/UICamera/PanelManager/AchievePanel")
            ->GetComponent<AchievementsWindow>()
            ->ShowPage(true);
        Frames(3, 0.2f);
        AllScreens("title records", "AchievePanel", lang);
        TapAndSettle("OnButtonClose", lang);
        Back();
        Frames(3, 0.2f);
        AllScreens("title quit question", "QuitPanel", lang);
    }
    Report();
}

}  // namespace
