// The game scene in a real window, played with mouse events pushed into the window's event
// queue: window coordinates, the window's input backend, the touch test and the shot, all the
// real ones. Without a display each test runs itself again under xvfb-run (skipped where that
// is not installed).
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "field/GameManager.h"
#include "field/ShotObject.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/sdl/LogicalView.h"
#include "platform/sdl/SdlWindowBackend.h"
#include "platform/ui/UIControl.h"
#include "profile/ProfileFixture.h"
#include "profile/UserInfo.h"
#include "scenes/AutoplayBot.h"
#include "scenes/SceneGameWithPuzzle.h"
#include "ui/MyItemListScript.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kChildFlag = "PUSHER_GUI_CHILD";

bool OnPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

class WindowInputTest : public ProfileFixture {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv(kChildFlag) && !OnPath("xvfb-run")) {
            GTEST_SKIP() << "no display and no xvfb-run";
        }
        ProfileFixture::SetUp();
    }
    void TearDown() override {
        engine::SceneManager::Get().SetSceneBuilder({});
        // The engine goes first: its renderer frees GL objects in the window's context.
        ProfileFixture::TearDown();
        m_Window.reset();
    }

    // True when this test ran in a child under xvfb-run (its result is checked here) or was
    // skipped; false when the body is to run here, with a display.
    bool RanElsewhere() {
        if (std::getenv("DISPLAY")) {
            return false;
        }
        if (std::getenv(kChildFlag)) {
            ADD_FAILURE() << "no display even under xvfb-run";
            return true;
        }
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        const std::string command =
            "xvfb-run -a -s '-screen 0 720x1280x24' env " + std::string(kChildFlag) +
            "=1 SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 LIBGL_ALWAYS_SOFTWARE=1 '" +
            self + "' --gtest_filter=" + test->test_suite_name() + "." + test->name() + " 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "the test failed in its window; its output is above";
        return true;
    }

    // The window with the game scene, as the game opens it: 1080x1920 logical, fitted to the
    // 720x1280 display.
    void OpenGame() {
        m_Window = std::make_unique<engine::SdlWindowBackend>();
        engine::EngineConfig config;
        ASSERT_TRUE(m_Window->Open(config, "pusher test"));
        m_Window->Attach(GetEngine());
        GetEngine().SetInput(m_Window->MakeInput());
        engine::SceneLoader::InstallAsSceneBuilder();
        ASSERT_TRUE(engine::SceneManager::Get().LoadSceneNow("SceneGame"));
        Frames(2);
        ASSERT_NE(SceneGameWithPuzzle::ms_pkInstance, nullptr);
        ASSERT_NE(GameManager::Manager, nullptr);
        // Hearts without end and plenty of coins: every accepted touch is one coin.
        GameManager::Manager->m_bUnlimited = true;
        UserInfo::Manager->CoinNum = 1000;
    }

    // A logical screen point (origin bottom-left) in the window's coordinates.
    glm::ivec2 WindowPoint(glm::vec2 logical) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(m_Window->Window(), &w, &h);
        const engine::LogicalView view(1080, 1920, w, h);
        const engine::ViewRect pic = view.Picture();
        return {static_cast<int>(pic.x + logical.x * view.Scale()),
                static_cast<int>(pic.y + (1920.0f - logical.y) * view.Scale())};
    }
    void Mouse(Uint32 type, glm::ivec2 at) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(m_Window->Window());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static int Spent() { return 1000 - UserInfo::Manager->CoinNum; }
    static bool AShotFlies() {
        for (ShotObject* shot : GameManager::Manager->m_shotlist) {
            if (shot && shot->GetGameObject()->ActiveSelf()) {
                return true;
            }
        }
        return false;
    }

    std::unique_ptr<engine::SdlWindowBackend> m_Window;
};

TEST_F(WindowInputTest, HoldingTheMouseOnTheCabinetShoots) {
    if (RanElsewhere()) {
        return;
    }
    OpenGame();
    const auto on = AutoplayBot::TouchAreaPoint(*SceneGameWithPuzzle::ms_pkInstance, 0.2f);
    ASSERT_TRUE(on.has_value());
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(*on));
    bool flew = false;
    for (int i = 0; i < 60; ++i) {  // one second held
        Frames(1);
        flew = flew || AShotFlies();
    }
    Mouse(SDL_MOUSEBUTTONUP, WindowPoint(*on));
    Frames(1);
    // One shot every fifth of a second.
    EXPECT_GE(Spent(), 5);
    EXPECT_LE(Spent(), 6);
    EXPECT_TRUE(flew);
    const int spent = Spent();
    Frames(30);
    EXPECT_EQ(Spent(), spent) << "shots after the button went up";
}

TEST_F(WindowInputTest, AClickOnAButtonPressesItAndDoesNotShoot) {
    if (RanElsewhere()) {
        return;
    }
    OpenGame();
    engine::UIControl* button = AutoplayBot::FindControl("OnMyItemView");
    ASSERT_NE(button, nullptr);
    const auto on = AutoplayBot::ScreenPointOf(button->GetGameObject());
    ASSERT_TRUE(on.has_value());
    ASSERT_NE(GameManager::Manager->m_myitemlistscript, nullptr);
    const bool open = GameManager::Manager->m_myitemlistscript->m_bOpen;
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(*on));
    Mouse(SDL_MOUSEBUTTONUP, WindowPoint(*on));
    Frames(10);
    EXPECT_EQ(Spent(), 0);
    EXPECT_NE(GameManager::Manager->m_myitemlistscript->m_bOpen, open) << "the button missed";
}

}  // namespace
