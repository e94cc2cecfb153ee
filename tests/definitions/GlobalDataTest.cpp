// Start-up, the localized texts, the item database and the back-key chain.
#include "definitions/GlobalData.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>

#include "definitions/WellRandom.h"
#include "platform/core/ComponentFactory.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/storage/StorageTestSupport.h"
#include "platform/time/Time.h"
#include "platform/ui/TextLanguage.h"
#include "profile/ProfileFixture.h"
#include "profile/UserInfo.h"
#include "services/AdsMgr.h"

using namespace engine;

namespace {

// Counts the back-key calls that reach its object. GlobalData knows nothing of this type, so the
// call can arrive only through the name bound in the constructor.
class EscProbe : public ComponentT<EscProbe, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "EscProbe";
    int escapes = 0;
    EscProbe() { BindMethod("OnEscFunc", &EscProbe::OnEscFunc); }
    void OnEscFunc() { ++escapes; }
};

// Start-up happens at a test's first GetManager call, so preferences, system language, screen
// width and texts that should influence it have to be set before that. To see a second start-up, a
// test destroys the manager's object, runs a frame and calls GetManager again.
class GlobalDataTest : public ProfileFixture {
protected:
    void TearDown() override {
        m_Assets.reset();
        ProfileFixture::TearDown();
    }
    // Text resources of this test only, in place of the game's.
    void UseTexts(std::initializer_list<std::pair<std::string, std::string>> files) {
        // The new directory exists before the assignment drops the previous one, so a test may
        // call this several times, once per case.
        m_Assets = std::make_unique<storage_test::TempDir>();
        std::filesystem::create_directories(*m_Assets / "text");
        for (const auto& [name, text] : files) {
            storage_test::WriteFile(*m_Assets / ("text/" + name + ".txt"), text);
        }
        // Start-up loads the button click: an empty PCM WAV (mono, 8 kHz, 16 bit).
        std::filesystem::create_directories(*m_Assets / "sounds");
        // The length 44 is passed because the header contains zero bytes; without it the string
        // would end at the first of them.
        storage_test::WriteFile(*m_Assets / "sounds/s_touch.wav",
                                std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0"
                                            "\x40\x1f\0\0\x80\x3e\0\0\x02\0\x10\0data\0\0\0\0",
                                            44));
        // From here on resources are read from the temporary directory, so whatever start-up needs
        // has to be written above.
        Resources::SetRoot(m_Assets->Path());
    }
    static std::string NumberedLines(const std::string& prefix, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += prefix + std::to_string(i) + "\n";
        }
        return text;
    }
    // GoogleTest allows one stderr capture at a time, so calls must not be nested. Failures
    // recorded inside fn still show, since they are printed to stdout.
    template <class F>
    static std::string Stderr(F&& fn) {
        testing::internal::CaptureStderr();
        fn();
        return testing::internal::GetCapturedStderr();
    }

private:
    std::unique_ptr<storage_test::TempDir> m_Assets;
};

TEST_F(GlobalDataTest, GetManagerStartsEverythingOnce) {
    GlobalData* g = GlobalData::GetManager();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(GlobalData::Manager, g);
    EXPECT_TRUE(g->bStartup);
    EXPECT_EQ(g->GetGameObject()->Name(), "GlobalData");
    // Living in the persistent scene is what lets the manager outlast a change of scene.
    EXPECT_EQ(g->GetGameObject()->GetScene(), &SceneManager::Get().PersistentScene());
    EXPECT_FALSE(g->IsEnabled());
    ASSERT_NE(g->ms_UserInfo, nullptr);
    EXPECT_EQ(UserInfo::Manager, g->ms_UserInfo.get());
    EXPECT_NE(WellRandom::State()[0], 0u);
    ASSERT_NE(AdsMgr::Manager, nullptr);
    EXPECT_EQ(AdsMgr::Manager->GetGameObject()->GetScene(), &SceneManager::Get().PersistentScene());

    UserInfo* profile = g->ms_UserInfo.get();
    // A repeated start-up must change nothing. The profile has to be the same object, and the play
    // count has to stay at 1 or one launch would be counted twice.
    g->Startup();
    EXPECT_EQ(GlobalData::GetManager(), g);
    EXPECT_EQ(g->ms_UserInfo.get(), profile);
    EXPECT_EQ(profile->m_playcount, 1);
}

TEST_F(GlobalDataTest, StateDumpCarriesTheProfile) {
    // JSON has no way to write NaN. The dump is expected to carry null there and still parse, so
    // one bad number does not cost the whole dump.
    GlobalData::GetManager()->ms_UserInfo->m_exp = std::numeric_limits<float>::quiet_NaN();
    storage_test::TempDir dir;
    ASSERT_TRUE(GetEngine().WriteDump(dir / "state.json"));
    const auto state = nlohmann::json::parse(storage_test::ReadFile(dir / "state.json"));
    EXPECT_EQ(state["profile"]["coins"], 300);
    EXPECT_EQ(state["profile"]["level"], 1);
    EXPECT_TRUE(state["profile"]["exp"].is_null());
    EXPECT_EQ(state["profile"]["items"].size(), 8u);
}

TEST_F(GlobalDataTest, EngineSettings) {
    // Both settings are first put on values that start-up must change, so the expectations cannot
    // pass merely because a default happened to fit.
    Input::SetMultiTouchEnabled(true);
    Time::SetFixedDeltaTime(0.05f);
    GlobalData::GetManager();
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.02f);
    EXPECT_FALSE(Input::MultiTouchEnabled());
    // Three times the usual 9.81.
    EXPECT_EQ(engine::Physics::Gravity(), glm::vec3(0.0f, -29.43f, 0.0f));
    EXPECT_EQ(GlobalData::SolverIterations(GameQuality::High), 6);
    EXPECT_EQ(GlobalData::SolverIterations(GameQuality::Low), 4);
    // The setting is shared by the process, so it is switched back on for later tests.
    Input::SetMultiTouchEnabled(true);
}

TEST_F(GlobalDataTest, QualityFromScreenWidth) {
    // The widths sit on both sides of each limit: 480 and 720 still belong to the lower class, 481
    // and 721 to the next.
    const std::pair<int, GameQuality> cases[] = {{320, GameQuality::Low},
                                                 {480, GameQuality::Low},
                                                 {481, GameQuality::Middle},
                                                 {720, GameQuality::Middle},
                                                 {721, GameQuality::High}};
    for (auto [width, quality] : cases) {
        GlobalData* g = GlobalData::GetManager();
        Destroy(g->GetGameObject());
        // Destruction completes with the frame. Until then Manager is still set and GetManager
        // would return the old instance without starting anew.
        Frames(1);
        ASSERT_EQ(GlobalData::Manager, nullptr);
        // Nothing saved by the previous pass may decide the quality of this one.
        Prefs().DeleteAll();
        SetScreenWidth(width);
        GlobalData::GetManager();
        EXPECT_EQ(GameDefine::rtProgramQuality, quality) << width << " px";
    }
}

TEST_F(GlobalDataTest, GameTexts) {
    GlobalData* g = GlobalData::GetManager();
    ASSERT_EQ(g->m_strlist.size(), static_cast<size_t>(GlobalData::kStringLines));
    // Short tables are padded with empty lines up to kStringLines, so the size alone would pass;
    // an empty string is what gives a missing line away.
    for (int i = 0; i < GlobalData::kStringLines; ++i) {
        EXPECT_FALSE(g->GetString(i).empty()) << "line " << i;
    }
    EXPECT_EQ(g->GetString(eStrIndex::ButtonOK), "OK");
    EXPECT_EQ(g->GetString(ToInt(eStrIndex::ItemIce) + ToInt(eGameItem::DoubleCoin)),
              "Double Coin");
}

TEST_F(GlobalDataTest, KoreanDeviceReadsKoreanTexts) {
    SetSystemLanguageOverride(SystemLanguage::Korean);
    GlobalData* g = GlobalData::GetManager();
    EXPECT_EQ(g->GetString(eStrIndex::ButtonCancel), "\xEC\xB7\xA8\xEC\x86\x8C");
    EXPECT_EQ(g->GetItemDB(9).explain, g->GetItemDB(1).explain);
    // rfind limited to position 0 can match only at the very start, which makes this a prefix
    // test.
    EXPECT_EQ(g->GetItemDB(1).explain.rfind("\xEC\x96\xBC", 0), 0u);  // Korean, not English
}

TEST_F(GlobalDataTest, ItemDatabaseRows) {
    GlobalData* g = GlobalData::GetManager();
    // Nineteen lines of text feed 27 rows. Items begin at row 10, which is why item 17 is reported
    // as row 27 below; items 0 to 8 have a line each, and 9 to 16 reuse the explanations of 1 to
    // 8.
    ASSERT_EQ(g->m_itemdbcontainer.size(), 27u);
    const int packCrystals[] = {5, 10, 20, 50, 100};
    const int packCoins[] = {55, 120, 260, 700, 1500};
    for (int i = 0; i < GameDefine::defitem_coinmax; ++i) {
        EXPECT_EQ(g->GetCoinDB(i).cash1, packCrystals[i]);
        EXPECT_EQ(g->GetCoinDB(i).cash2, packCoins[i]);
    }
    const int itemPrices[] = {20, 4, 3, 6, 7, 5, 10, 9, 8, 80, 60, 120, 140, 100, 200, 180, 160};
    for (int i = 0; i < GameDefine::defitem_itemmax; ++i) {
        EXPECT_EQ(g->GetItemDB(i).cash1, itemPrices[i]) << "row " << i;
        EXPECT_EQ(g->GetItemDB(i).cash2, 1) << "row " << i;
        EXPECT_FALSE(g->GetItemDB(i).explain.empty()) << "row " << i;
    }
    // The rows share their text but not their price: item 1 costs 4 and item 9 costs 80.
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(g->GetItemDB(n + 8).explain, g->GetItemDB(n).explain);
    }
}

TEST_F(GlobalDataTest, OutOfRangeLookupsGiveEmptyValues) {
    GlobalData* g = GlobalData::GetManager();
    const std::string err = Stderr([&] {
        // kStringLines is the first index past the end. It is asked for twice on purpose, to see
        // that the report does not come twice.
        EXPECT_EQ(g->GetString(GlobalData::kStringLines), "");
        EXPECT_EQ(g->GetString(GlobalData::kStringLines), "");
        EXPECT_EQ(g->GetString(-1), "");
        // One past the last item, which is 16. The caller gets an empty row with a price of 0.
        EXPECT_EQ(g->GetItemDB(17).cash1, 0);
    });
    const std::string missing = "no string " + std::to_string(GlobalData::kStringLines);
    // The first and the last position of the message are the same when it is not repeated.
    EXPECT_EQ(err.find(missing), err.rfind(missing)) << "reported once: " << err;
    EXPECT_NE(err.find("no item database row 27"), std::string::npos);
}

TEST_F(GlobalDataTest, ResourceNameForLanguage) {
    const std::pair<eNATIONCODE, const char*> cases[] = {
        {eNATIONCODE::EN, "str_res"},
        {eNATIONCODE::KO, "str_res_ko"},
        {eNATIONCODE::JP, "str_res_jp"},
        {eNATIONCODE::CN, "str_res_cn"},
        {eNATIONCODE::TW, "str_res_tw"},
        {eNATIONCODE::RU, "str_res_ru"},
        {eNATIONCODE::SP, "str_res_sp"},
        {eNATIONCODE::FR, "str_res_fr"},
        {eNATIONCODE::TR, "str_res_tr"},
        {eNATIONCODE::DE, "str_res_de"},
        {eNATIONCODE::ID, "str_res_id"},
        {eNATIONCODE::MAX, "str_res"},
        {eNATIONCODE::eNATIONCODE_ALL, "str_res"},
    };
    for (auto [code, name] : cases) {
        // GetNation is static and reads the current code, so no start-up is needed. Codes that
        // stand for no language, such as MAX, get the plain name and with it the same file as EN.
        GameDefine::NationCode = code;
        EXPECT_EQ(GlobalData::GetNation("str_res"), name);
    }
}

TEST_F(GlobalDataTest, LanguageChoice) {
    struct Case {
        SystemLanguage system;
        int storedLang;  // -1: none
        eNATIONCODE expect;
        SystemLanguage text;  // the form labels draw Han characters in
    };
    // A stored language beats the system's: Korean with 7 stored gives FR. Where the chosen
    // language is none of Chinese, Japanese or Korean, the labels take the English form.
    const Case cases[] = {
        {SystemLanguage::Korean, -1, eNATIONCODE::KO, SystemLanguage::Korean},
        {SystemLanguage::Korean, 7, eNATIONCODE::FR, SystemLanguage::English},
        {SystemLanguage::ChineseTraditional, -1, eNATIONCODE::TW,
         SystemLanguage::ChineseTraditional},
        {SystemLanguage::Japanese, -1, eNATIONCODE::EN, SystemLanguage::English},
        {SystemLanguage::Korean, 3, eNATIONCODE::CN, SystemLanguage::ChineseSimplified},
        // Not a language: reported, ignored.
        {SystemLanguage::Korean, 42, eNATIONCODE::KO, SystemLanguage::Korean},
    };
    for (const auto& c : cases) {
        if (GlobalData::Manager) {
            Destroy(GlobalData::Manager->GetGameObject());
            Frames(1);
        }
        Prefs().DeleteAll();
        SetSystemLanguageOverride(c.system);
        // The key is left out entirely for -1, because the system language decides when nothing is
        // stored.
        if (c.storedLang >= 0) {
            Prefs().SetInt("lang", c.storedLang);
        }
        const std::string err = Stderr([] { GlobalData::GetManager(); });
        EXPECT_EQ(GameDefine::NationCode, c.expect) << SystemLanguageName(c.system);
        EXPECT_EQ(TextLanguage(), c.text) << SystemLanguageName(c.system);
        // Compares two truths, so the report has to appear for 42 and has to be absent in all the
        // other rows.
        EXPECT_EQ(err.find("not a language") != std::string::npos, c.storedLang == 42);
    }
}

TEST_F(GlobalDataTest, TranslationWinsAndMissingOneFallsBack) {
    // Each file has its own prefix, which shows where a text came from. There is deliberately no
    // Japanese or German file.
    UseTexts({{"str_res", NumberedLines("en", GlobalData::kStringLines)},
              {"str_res_ko", NumberedLines("ko", GlobalData::kStringLines)},
              {"itemdb", NumberedLines("item", 19)}});
    GameDefine::NationCode = eNATIONCODE::KO;
    Prefs().SetInt("lang", ToInt(eNATIONCODE::KO));
    GlobalData* g = GlobalData::GetManager();
    EXPECT_EQ(g->GetString(3), "ko3");
    EXPECT_EQ(g->GetCoinDB(2).explain, "item2");

    // False means that nothing changed, here because Korean is already in use.
    EXPECT_FALSE(g->ChangeNationCode(eNATIONCODE::KO));
    // Succeeds without a Japanese file: the choice counts, and the texts fall back to str_res.
    EXPECT_TRUE(g->ChangeNationCode(eNATIONCODE::JP));
    EXPECT_EQ(TextLanguage(), SystemLanguage::Japanese);
    EXPECT_TRUE(g->ChangeNationCode(eNATIONCODE::KO));
    EXPECT_EQ(TextLanguage(), SystemLanguage::Korean);
    // Clears the pending changes, so the check two lines on can show that choosing the current
    // language again writes nothing.
    Prefs().Commit();
    EXPECT_FALSE(g->ChangeNationCode(eNATIONCODE::KO));
    EXPECT_FALSE(Prefs().HasPendingChanges());

    // MAX is a count and not a language: the call is refused with a message and the current code
    // stays.
    EXPECT_NE(Stderr([&] { EXPECT_FALSE(g->ChangeNationCode(eNATIONCODE::MAX)); }), "");
    EXPECT_EQ(GameDefine::NationCode, eNATIONCODE::KO);

    const std::string err = Stderr([&] { EXPECT_TRUE(g->ChangeNationCode(eNATIONCODE::DE)); });
    EXPECT_EQ(err, "");  // a missing translation is expected
    // The choice is stored even though English texts stand in for the missing German ones.
    EXPECT_EQ(Prefs().GetInt("lang"), ToInt(eNATIONCODE::DE));
    EXPECT_EQ(g->GetString(3), "en3");
    // Three changes have gone through by now, and the sizes are as after start-up, so a reload has
    // to replace the lists and not append to them.
    EXPECT_EQ(g->m_strlist.size(), static_cast<size_t>(GlobalData::kStringLines));
    EXPECT_EQ(g->m_itemdbcontainer.size(), 27u);
}

TEST_F(GlobalDataTest, EmptyLineEndsTheStringTable) {
    // The third line is empty and ends the reading: "zero" and "one" are loaded, "three" is
    // dropped, and the remaining indices are filled with empty strings.
    UseTexts({{"str_res", "zero\none\n\nthree\n"}, {"itemdb", NumberedLines("item", 19)}});
    GlobalData* g = nullptr;
    const std::string err = Stderr([&] { g = GlobalData::GetManager(); });
    EXPECT_EQ(g->GetString(1), "one");
    EXPECT_EQ(g->GetString(3), "");  // never loaded; padded
    EXPECT_EQ(g->m_strlist.size(), static_cast<size_t>(GlobalData::kStringLines));
    EXPECT_NE(err.find("has 2 of " + std::to_string(GlobalData::kStringLines) + " lines"),
              std::string::npos)
        << err;
}

TEST_F(GlobalDataTest, ItemDatabaseShapes) {
    struct Case {
        std::string text;
        int lines;
    };
    std::string withEmpty = NumberedLines("item", 19);
    // Removes the text but not its newline, so the file still has 19 lines, one of them blank.
    withEmpty.replace(withEmpty.find("item3"), 5, "");
    const Case cases[] = {
        {withEmpty, 19},
        {NumberedLines("item", 12), 12},                              // short: padded
        {NumberedLines("item", 21), 21},                              // long: cut to 19
        {"pack,5,55\r\nsecond,10\r\n" + NumberedLines("x", 17), 19},  // text after a comma
    };
    for (const auto& c : cases) {
        if (GlobalData::Manager) {
            // The manager of the previous case has to be gone, or GetManager would hand it back
            // without reading the new files.
            Destroy(GlobalData::Manager->GetGameObject());
            Frames(1);
        }
        UseTexts({{"str_res", NumberedLines("s", GlobalData::kStringLines)}, {"itemdb", c.text}});
        GlobalData* g = nullptr;
        const std::string err = Stderr([&] { g = GlobalData::GetManager(); });
        ASSERT_EQ(g->m_itemdbcontainer.size(), 27u) << c.lines << " lines";
        // Any line count other than 19 is reported; a blank line among the 19 is not.
        EXPECT_EQ(err.empty(), c.lines == 19) << err;
        // The prices hold even in the case with 12 lines, whose later rows have no text, so they
        // do not come from the file.
        EXPECT_EQ(g->GetItemDB(9).cash1, 80);
        EXPECT_EQ(g->GetItemDB(16).cash1, 160);
        EXPECT_EQ(g->GetItemDB(16).explain, g->GetItemDB(8).explain);
    }
    // The last case: only the text before the first comma is kept.
    EXPECT_EQ(GlobalData::Manager->GetCoinDB(0).explain, "pack");
    // Cutting at the comma also drops the carriage return at the end of the line.
    EXPECT_EQ(GlobalData::Manager->GetCoinDB(1).explain, "second");
    EXPECT_EQ(GlobalData::Manager->GetCoinDB(0).cash2, 55);
}

TEST_F(GlobalDataTest, ItemDatabaseKeepsAnEmptyLineAsARow) {
    std::string text = NumberedLines("item", 19);
    // Rows are found by position. Were the blank line skipped, "item4" would move up to row 3 and
    // each later text would sit on the wrong row; the string table, by contrast, stops at a blank
    // line.
    text.replace(text.find("item3"), 5, "");
    UseTexts({{"str_res", NumberedLines("s", GlobalData::kStringLines)}, {"itemdb", text}});
    GlobalData* g = GlobalData::GetManager();
    EXPECT_EQ(g->GetCoinDB(3).explain, "");
    EXPECT_EQ(g->GetCoinDB(4).explain, "item4");
}

TEST_F(GlobalDataTest, TutorialFlag) {
    GlobalData* g = GlobalData::GetManager();
    EXPECT_FALSE(g->bTutorialOK);
    g->SetTutorialOK();
    EXPECT_TRUE(g->bTutorialOK);
    EXPECT_EQ(Prefs().GetInt("tutorial"), 1);
    // Starts over with the preferences kept, so the flag can only come back from the store.
    Destroy(g->GetGameObject());
    Frames(1);
    EXPECT_TRUE(GlobalData::GetManager()->bTutorialOK);
}

TEST_F(GlobalDataTest, QuitObjectChain) {
    GlobalData* g = GlobalData::GetManager();
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    // a is the base of the chain and b is laid over it. Restoring uncovers a, and restoring once
    // more leaves a in place, so a surplus call does not empty the chain.
    g->SetQuitObject(a, true);
    g->SetQuitObject(b, false);
    g->RestoreQuitObject();
    EXPECT_EQ(g->QuitObject.Get(), a);
    g->RestoreQuitObject();
    EXPECT_EQ(g->QuitObject.Get(), a);

    g->SetQuitObject(b, false);  // b over a
    // If the repeated call copied the holder into prevQuitObject, b would become its own fallback
    // and a could not be restored.
    g->SetQuitObject(b, false);  // already the holder: a stays remembered
    EXPECT_EQ(g->prevQuitObject.Get(), a);
    g->SetQuitObject(a, true);
    EXPECT_EQ(g->prevQuitObject.Get(), a);

    // Both references are cleared; with only the first one gone, a later restore would bring the
    // old object back.
    g->ResetQuitObject();
    EXPECT_EQ(g->QuitObject.Get(), nullptr);
    EXPECT_EQ(g->prevQuitObject.Get(), nullptr);
}

TEST_F(GlobalDataTest, BackKeyReachesTheQuitObject) {
    GlobalData* g = GlobalData::GetManager();
    GameObject* window = GameObject::Create("window");
    auto* probe = window->AddComponent<EscProbe>();
    g->SetQuitObject(window, false);
    g->CallQuitObject();
    EXPECT_EQ(probe->escapes, 1);

    // While input is disabled the key is swallowed, though the window remains the holder.
    g->bInputDisable = true;
    g->CallQuitObject();
    EXPECT_EQ(probe->escapes, 1);
    g->bInputDisable = false;

    // Destroy is deferred, so the object still exists during the next call and must already be
    // passed over.
    Destroy(window);
    g->CallQuitObject();  // going away this frame: nothing
    EXPECT_EQ(probe->escapes, 1);
    Frames(1);
    // The holder must read as null by now instead of pointing at freed memory.
    g->CallQuitObject();  // gone: nothing, no crash
}

TEST_F(GlobalDataTest, GameEndSavesAndLocks) {
    GlobalData* g = GlobalData::GetManager();
    g->SetQuitObject(GameObject::Create("scene"), true);
    g->ms_UserInfo->CoinNum = 77;
    // Moves the test clock forward without waiting; the same 30 is expected under "st" below.
    Clock().AdvanceSeconds(30);
    g->GameEnd();
    EXPECT_TRUE(g->bInputDisable);
    EXPECT_EQ(g->QuitObject.Get(), nullptr);
    EXPECT_EQ(g->prevQuitObject.Get(), nullptr);
    EXPECT_EQ(Prefs().GetInt("c"), 77);
    EXPECT_EQ(Prefs().GetInt("st"), 30);
    // GameEnd has to commit by itself, as there may be no later moment to save when the game is
    // closing.
    EXPECT_FALSE(Prefs().HasPendingChanges());  // on disk at once
}

TEST_F(GlobalDataTest, ApplicationQuit) {
    GlobalData::GetManager()->ApplicationQuit();
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    // The request is noted at once, but the engine quits only as the next frame runs.
    EXPECT_TRUE(GetEngine().QuitRequested());
    Frames(1);
    EXPECT_TRUE(GetEngine().HasQuit());
}

TEST_F(GlobalDataTest, SecondInstanceStepsAside) {
    GlobalData* first = GlobalData::GetManager();
    UserInfo* profile = first->ms_UserInfo.get();
    GameObject* other = GameObject::Create("AnotherGlobalData");
    // The extra component removes itself within a frame and leaves its object standing. The
    // manager, the profile and the play count stay as they were, so the launch is not counted
    // again.
    other->AddComponent<GlobalData>();
    Frames(1);
    EXPECT_EQ(GlobalData::Manager, first);
    EXPECT_EQ(UserInfo::Manager, profile);
    EXPECT_EQ(other->GetComponent<GlobalData>(), nullptr);
    EXPECT_EQ(profile->m_playcount, 1);
}

TEST_F(GlobalDataTest, SceneThatCarriesGlobalDataStartsIt) {
    SceneManager::Get().SetSceneBuilder([](Scene& scene, const std::string&) {
        // Created through the factory by type name, with no call to GetManager, so start-up has to
        // come from the component itself as the scene loads.
        scene.CreateObject("GlobalData")
            ->AddComponent(ComponentFactory::Get().Create("GlobalData"));
        scene.CreateObject("next")->AddComponent<EscProbe>();
        return true;
    });
    ASSERT_TRUE(SceneManager::Get().LoadSceneNow("Start"));
    ASSERT_NE(GlobalData::Manager, nullptr);
    EXPECT_TRUE(GlobalData::Manager->bStartup);
    GameObject* next = SceneManager::Get().Find("next");
    ASSERT_NE(next, nullptr);
    // The other object in the scene must still wake, although GlobalData started up during the
    // same load.
    EXPECT_TRUE(next->GetComponent<EscProbe>()->IsAwake());
    // The builder is held by the shared SceneManager and would otherwise build the scenes of later
    // tests too.
    SceneManager::Get().SetSceneBuilder(nullptr);
}

}  // namespace

namespace {

// Does without the fixture because the language flag belongs to the engine's configuration and has
// to be there before the engine is constructed. The store is installed first, so it is ready when
// GlobalData starts.
TEST(GlobalDataCommandLine, LanguageFlagWinsForThisRunOnly) {
    PrefStore::Install(PrefStore::OpenInMemory());
    PrefStore::Get().SetInt("lang", ToInt(eNATIONCODE::FR));
    for (const char* tag : {"jp", "xx"}) {
        EngineConfig cfg;
        cfg.headless = true;
        cfg.language = tag;
        // Lives for one pass of the loop, so the second tag meets a new engine and a new start-up.
        Engine engine(cfg);
        testing::internal::CaptureStderr();
        GlobalData::GetManager();
        const std::string err = testing::internal::GetCapturedStderr();
        const bool known = std::string(tag) == "jp";
        // A known tag beats the stored French. An unknown one is reported and French stays in
        // force.
        EXPECT_EQ(GameDefine::NationCode, known ? eNATIONCODE::JP : eNATIONCODE::FR) << tag;
        EXPECT_EQ(err.find("unknown language") != std::string::npos, !known) << err;
        // The flag must not be saved, or a single run with it would change the player's language
        // for good.
        EXPECT_EQ(PrefStore::Get().GetInt("lang"), ToInt(eNATIONCODE::FR));
    }
    // These values are static and survive the engine, so they are put back for the tests that
    // follow.
    GameDefine::NationCode = eNATIONCODE::EN;
    GameDefine::rtProgramQuality = GameQuality::High;
    PrefStore::Install(nullptr);
}

}  // namespace
