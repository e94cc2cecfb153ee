// The start-up, language-change and end scenes and the tutorial's pages.
#include "layout/LayoutCheck.h"

#include "platform/app/AppServices.h"
#include "scenes/SceneTutorial.h"
#include "scenes/TutorialWindow.h"

using namespace layout_check;

namespace {

// The start-up scene's language choice, the language-change and end scenes (they show no
// control: their cameras still keep the design box), and the tutorial's talk box on every page.
TEST_F(LayoutCheck, FrontScenesAndTheTutorialFitEveryScreenInEveryLanguage) {
    AppServices::Get().SetInternetReachable(false);  // the choice shows at once
    for (int code = 0; code < static_cast<int>(std::size(kLanguages)); ++code) {
        const std::string lang = kLanguages[code];
        GlobalData::GetManager()->ChangeNationCode(static_cast<eNATIONCODE>(code));
        Prefs().DeleteKey("lang");
        ASSERT_TRUE(SceneManager::Get().LoadSceneNow("SceneInit"));
        Frames(2);
        AllScreens("language choice", "/SelectLang", lang);
        // Both go on by themselves within frames: each screen gets a fresh start.
        for (const char* scene : {"SceneChangeLang", "SceneEnd"}) {
            for (const ScreenCase& s : kScreens) {
                ASSERT_TRUE(SceneManager::Get().LoadSceneNow(scene));
                UseScreen(s);
                Check(scene, "", lang, s);
            }
        }
        UseScreen({1080, 1920, {}});

        Prefs().SetInt("tutorial", 0);
        ASSERT_TRUE(SceneManager::Get().LoadSceneNow("SceneTutorial"));
        Frames(2);
        SceneTutorial* tutorial = SceneTutorial::ms_pkInstance;
        ASSERT_NE(tutorial, nullptr);
        ASSERT_NE(tutorial->m_TutorialWindow, nullptr);
        TutorialWindow& talk = *tutorial->m_TutorialWindow;
        ASSERT_FALSE(talk.m_strlist.empty()) << "no tutorial lines, language " << lang;
        talk.GetGameObject()->SetActive(true);
        for (int page = 0; page < static_cast<int>(talk.m_strlist.size()); ++page) {
            talk.SetText(page);
            AllScreens("tutorial page " + std::to_string(page + 1), "TutorialPanel", lang);
        }
    }
    Report();
}

}  // namespace
