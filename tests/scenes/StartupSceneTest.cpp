// The start-up scene on the real content: the first run's language choice, later runs going
// straight to the title, and the language lists' fallbacks.
#include <filesystem>
#include <fstream>

#include "platform/app/AppServices.h"
#include "platform/time/Time.h"
#include "scenes/FrontEndFixture.h"
#include "scenes/LanguageList.h"
#include "support/AssetsDir.h"

namespace {

// An empty reference counts as not shown. ActiveSelf looks at the object's own flag, not at its
// parents.
bool Shown(const engine::ObjectRef& ref) {
    return ref.Get() && ref.Get()->ActiveSelf();
}

class StartupScene : public FrontEndFixture {
protected:
    // One test switches the connection on, and the service outlives the test, so it is set back to
    // offline for the next one.
    void TearDown() override {
        engine::AppServices::Get().SetInternetReachable(false);
        FrontEndFixture::TearDown();
    }
};

TEST_F(StartupScene, ALaterStartGoesStraightToTheTitle) {
    Prefs().SetInt("lang", 1);
    ASSERT_TRUE(engine::SceneManager::Get().LoadSceneNow("SceneInit"));
    ASSERT_TRUE(RunUntilScene("SceneTitle"));
    // Half a second of game time is 30 frames, which leaves no room for a stop at the language
    // selector.
    EXPECT_LE(engine::Time::GameTime(), 0.5);
    EXPECT_EQ(GameDefine::NationCode, eNATIONCODE::KO);
    EXPECT_EQ(Title().title->Name(), "title_ko");
}

TEST_F(StartupScene, TheFirstStartShowsTheSelectorAtOnceOfflineAndAfterTheIconOnline) {
    // Nothing is confirmed in either round, so no language is stored and the second Open is a
    // first start again.
    for (const bool online : {false, true}) {
        SCOPED_TRACE(online ? "online" : "offline");
        engine::AppServices::Get().SetInternetReachable(online);
        Open("SceneInit");
        EXPECT_EQ(Shown(Init().SelectLang), !online);
        EXPECT_EQ(Shown(Init().LoadIcon), online);
        // Online, the icon must have given way to the selector within these 2.5 s; offline, the
        // selector must simply stay.
        for (int i = 0; i < 150; ++i) {  // 2.5 s
            Frames(1);
        }
        EXPECT_TRUE(Shown(Init().SelectLang));
        EXPECT_FALSE(Shown(Init().LoadIcon));
        EXPECT_EQ(SceneName(), "SceneInit");
    }
}

// English is the first language and Indonesian the last, so one step left from the start and one
// step right from there cross the end of the list both ways.
TEST_F(StartupScene, TheArrowsWrapAroundTheLanguages) {
    Open("SceneInit");
    ASSERT_EQ(Init().m_nowLangIdx, ToInt(eNATIONCODE::EN));
    ASSERT_TRUE(Tap("lang_l"));
    EXPECT_EQ(Init().m_nowLangIdx, ToInt(eNATIONCODE::ID));
    EXPECT_EQ(LabelText(Init().LangText.Get()), "Bahasa Indonesia");
    ASSERT_TRUE(Tap("lang_r"));
    EXPECT_EQ(Init().m_nowLangIdx, ToInt(eNATIONCODE::EN));
    EXPECT_EQ(LabelText(Init().LangText.Get()), "English");
}

TEST_F(StartupScene, OnAKoreanDeviceTheSelectorOpensOnKorean) {
    engine::SetSystemLanguageOverride(engine::SystemLanguage::Korean);
    Open("SceneInit");
    EXPECT_EQ(Init().m_nowLangIdx, ToInt(eNATIONCODE::KO));
    EXPECT_EQ(LabelText(Init().LangText.Get()), "한국어");
    ASSERT_TRUE(Tap("ok"));
    EXPECT_EQ(Prefs().GetInt("lang", -1), 1);
    EXPECT_EQ(SceneName(), "SceneTitle");
}

TEST_F(StartupScene, ThePromptCyclesThroughTheLanguagesEveryTwoSeconds) {
    Open("SceneInit");
    EXPECT_EQ(LabelText(Init().LangTitle.Get()), "Select your language");
    EXPECT_EQ(LabelText(Init().ButtonText.Get()), "OK");
    // With the frame run by Open this is 126 frames, or 2.1 s: just past the first change at 2 s
    // and well before the second at 4 s. The prompt has its own index, m_displayLangIdx, apart
    // from the language chosen with the arrows.
    for (int i = 0; i < 125; ++i) {
        Frames(1);
    }
    EXPECT_EQ(Init().m_displayLangIdx, 1);
    EXPECT_EQ(LabelText(Init().LangTitle.Get()), "언어를 선택하세요");
    EXPECT_EQ(LabelText(Init().ButtonText.Get()), "확인");
}

TEST_F(StartupScene, ConfirmingTheOfferedLanguageStoresItAndOpensTheTitle) {
    Open("SceneInit");
    // Showing the selector must not store anything; the key appears only when the choice is
    // confirmed.
    ASSERT_FALSE(Prefs().HasKey("lang"));
    ASSERT_TRUE(Tap("ok"));
    EXPECT_EQ(Prefs().GetInt("lang", -1), 0);
    ASSERT_TRUE(RunUntilScene("SceneTitle", 5));
    // Straight there, with no language change on the way.
    EXPECT_EQ(Visited(), (std::vector<std::string>{"SceneTitle"}));
}

TEST_F(StartupScene, ConfirmingAnotherLanguageGoesThroughTheLanguageChange) {
    Open("SceneInit");
    ASSERT_TRUE(Tap("lang_r"));
    ASSERT_TRUE(Tap("ok"));
    EXPECT_EQ(Prefs().GetInt("lang", -1), 1);
    // RunUntilScene notes the scene in front before each frame, so SceneChangeLang has to be in
    // front still when the tap returns. Its first entry is therefore the scene the tap led to, not
    // SceneInit.
    ASSERT_TRUE(RunUntilScene("SceneTitle", 10));
    EXPECT_EQ(Visited(), (std::vector<std::string>{"SceneChangeLang", "SceneTitle"}));
    EXPECT_EQ(Global().GetString(eStrIndex::ButtonStart), "시작");
    EXPECT_EQ(Title().title->Name(), "title_ko");
}

TEST_F(StartupScene, AStoredLanguageThatIsNoLanguageCountsAsNoChoice) {
    Prefs().SetInt("lang", 42);
    Open("SceneInit");
    EXPECT_TRUE(Shown(Init().SelectLang));
    EXPECT_EQ(Init().m_nowLangIdx, ToInt(eNATIONCODE::EN));
    // One second is twice the time a later start may take to reach the title, so a start that
    // accepted 42 would have left SceneInit by now.
    for (int i = 0; i < 60; ++i) {
        Frames(1);
    }
    EXPECT_EQ(SceneName(), "SceneInit");
}

// A copy of the real assets whose language lists are missing or broken.
class BrokenLanguageTexts : public StartupScene {
protected:
    void SetUp() override {
        StartupScene::SetUp();
        // The real root is read before AssetsDir is made, because the copy is filled from it.
        const std::filesystem::path real = engine::Resources::Root();
        m_Assets = std::make_unique<AssetsDir>("frontend");
        for (const auto& entry : std::filesystem::directory_iterator(real)) {
            // The other entries can be links because the test leaves them alone. The text folder
            // must be a real copy: the test deletes and writes files in it, and through a link
            // that would change the real assets.
            if (entry.path().filename() != "text") {
                std::filesystem::create_directory_symlink(
                    entry.path(), m_Assets->Root() / entry.path().filename());
            }
        }
        std::filesystem::create_directories(m_Assets->Root() / "text");
        for (const auto& entry : std::filesystem::directory_iterator(real / "text")) {
            const std::string name = entry.path().filename().string();
            if (name != "lang.txt" && name != "selectlang.txt") {
                std::filesystem::copy_file(entry.path(), m_Assets->Root() / "text" / name);
            }
        }
    }
    void TearDown() override {
        m_Assets.reset();
        StartupScene::TearDown();
    }
    std::unique_ptr<AssetsDir> m_Assets;
};

TEST_F(BrokenLanguageTexts, TheSelectorFallsBackToEnglishAndTheTitleIsReached) {
    struct Case {
        const char* what;
        const char* lang;        // nullptr: no file
        const char* selectlang;  // nullptr: no file
    };
    // Five names are fewer than the 11 languages, so the whole list is replaced by the English
    // names, not filled up. A single prompt line still has to give 11 prompts.
    const Case cases[] = {
        {"both missing", nullptr, nullptr},
        {"five names", "A\nB\nC\nD\nE\n", nullptr},
        {"prompts cut short", nullptr, "only one line\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before wrote; removing a file that does not exist is no error.
        std::filesystem::remove(m_Assets->Root() / "text/lang.txt");
        std::filesystem::remove(m_Assets->Root() / "text/selectlang.txt");
        if (c.lang) {
            m_Assets->Write("text/lang.txt", c.lang);
        }
        if (c.selectlang) {
            m_Assets->Write("text/selectlang.txt", c.selectlang);
        }
        const LanguageList::Texts texts = LanguageList::LoadAll();
        EXPECT_EQ(texts.names, LanguageList::EnglishNames());
        EXPECT_EQ(texts.prompts.size(), 11u);
        EXPECT_EQ(texts.buttons.front(), "OK");

        // The round before stored a language, and with that key present SceneInit would go
        // straight to the title without the selector.
        Prefs().DeleteAll();
        Open("SceneInit");
        EXPECT_EQ(LabelText(Init().LangText.Get()), "English");
        ASSERT_TRUE(Tap("lang_l"));
        // The real list has "Bahasa Indonesia" here, so "Indonesian" shows that the built-in
        // English names are in use.
        EXPECT_EQ(LabelText(Init().LangText.Get()), "Indonesian");
        ASSERT_TRUE(Tap("lang_r"));
        ASSERT_TRUE(Tap("ok"));
        ASSERT_TRUE(RunUntilScene("SceneTitle", 10));
        EXPECT_EQ(Title().m_LangList.size(), 11u);
    }
}

}  // namespace
