#pragma once
// The real game scene, headless, with a fixed frame step and a pair of test hands on the real
// input path: the pointer, the back key and the application's trips to the background.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "field/GameManager.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/input/InputBackend.h"
#include "platform/time/Time.h"
#include "platform/ui/UIControl.h"
#include "profile/ProfileFixture.h"
#include "profile/UserInfo.h"
#include "scenes/AutoplayBot.h"
#include "scenes/SceneGameWithPuzzle.h"
#include "ui/MsgWindow.h"

// Writes the test's hands at the start of each frame, as a window backend writes a player's.
class TestHands : public engine::InputBackend {
public:
    bool held = false;
    glm::vec2 position{0.0f};
    bool back = false;
    bool pause = false;
    bool resume = false;
    void Poll(engine::AppEvents& events) override {
        engine::Input::SetPointer(held, position);
        if (back) {
            engine::Input::PressBackKey();
        }
        events.pause = pause;
        events.resume = resume;
        back = pause = resume = false;
    }
};

class GameSceneFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        auto hands = std::make_unique<TestHands>();
        m_Hands = hands.get();
        GetEngine().SetInput(std::move(hands));
        engine::SceneLoader::InstallAsSceneBuilder();
        ASSERT_TRUE(engine::SceneManager::Get().LoadSceneNow("SceneGame"));
        Frames(2);  // Start of every script, then one frame of play
        ASSERT_NE(Scene(), nullptr);
        ASSERT_NE(GameManager::Manager, nullptr);
        ASSERT_NE(Scene()->m_MsgWindow, nullptr);
    }
    void TearDown() override {
        engine::SceneManager::Get().SetSceneBuilder({});
        ProfileFixture::TearDown();
    }

    static SceneGameWithPuzzle* Scene() { return SceneGameWithPuzzle::ms_pkInstance; }
    static GameManager& GM() { return *GameManager::Manager; }
    static UserInfo& User() { return *UserInfo::Manager; }
    static MsgWindow& Window() { return *Scene()->m_MsgWindow; }
    TestHands& Hands() { return *m_Hands; }

    // Frames until this much more game time has passed (or at most `limit` frames).
    void GameSeconds(double s, int limit = 100000) {
        const double until = engine::Time::GameTime() + s - 1e-6;
        for (int i = 0; i < limit && engine::Time::GameTime() < until; ++i) {
            Frames(1);
        }
    }
    void Back() {
        m_Hands->back = true;
        Frames(1);
    }
    // A press and a release at one screen point, as a finger taps.
    void TapAt(glm::vec2 at) {
        m_Hands->held = true;
        m_Hands->position = at;
        Frames(2);
        m_Hands->held = false;
        Frames(1);
    }
    // Taps the control that runs `method` (or the object so named); false when none can be
    // tapped now.
    bool Tap(std::string_view method) { return TapControl(AutoplayBot::FindControl(method)); }
    bool TapNamed(std::string_view name) { return TapControl(AutoplayBot::FindControlNamed(name)); }
    bool TapControl(engine::UIControl* control) {
        const auto at =
            control ? AutoplayBot::ScreenPointOf(control->GetGameObject()) : std::nullopt;
        if (!at) {
            return false;
        }
        TapAt(*at);
        return true;
    }
    glm::vec2 TouchArea(float u = 0.0f) const {
        const auto at = AutoplayBot::TouchAreaPoint(*Scene(), u);
        EXPECT_TRUE(at.has_value()) << "the touch area is not on screen";
        return at.value_or(glm::vec2(0.0f));
    }

private:
    TestHands* m_Hands = nullptr;
};
