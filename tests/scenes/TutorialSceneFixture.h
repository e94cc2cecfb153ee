#pragma once
// The real tutorial scene, headless, with a fixed frame step and the test hands of the game
// scene's tests on the real input path.
#include <gtest/gtest.h>

#include <string>

#include "definitions/GlobalData.h"
#include "field/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "platform/ui/UILabel.h"
#include "scenes/GameSceneFixture.h"
#include "scenes/SceneTutorial.h"
#include "scenes/TutorialWindow.h"
#include "ui/OkWindow.h"

class TutorialSceneFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        auto hands = std::make_unique<TestHands>();
        m_Hands = hands.get();
        GetEngine().SetInput(std::move(hands));
        engine::SceneLoader::InstallAsSceneBuilder();
    }
    void TearDown() override {
        engine::SceneManager::Get().SetSceneBuilder({});
        ProfileFixture::TearDown();
    }
    // Starts the tutorial; with `done` the tutorial counts as finished before.
    void StartTutorial(bool done = false) {
        if (done) {
            engine::PrefStore::Get().SetInt("tutorial", 1);
        }
        ASSERT_TRUE(engine::SceneManager::Get().LoadSceneNow("SceneTutorial"));
        Frames(2);
        ASSERT_NE(Scene(), nullptr);
        ASSERT_NE(GameManager::Manager, nullptr);
        ASSERT_NE(Scene()->m_OkWindow, nullptr);
        ASSERT_NE(Scene()->m_MsgWindow, nullptr);
        ASSERT_NE(Scene()->m_TutorialWindow, nullptr);
    }

    static SceneTutorial* Scene() { return SceneTutorial::ms_pkInstance; }
    static GameManager& GM() { return *GameManager::Manager; }
    static UserInfo& User() { return *UserInfo::Manager; }
    static OkWindow& Ok() { return *Scene()->m_OkWindow; }
    static int Step() { return Scene()->m_tutorialIndex; }
    static std::string Talk() {
        const auto* label = Scene()->m_TutorialWindow->m_text.Get();
        return label ? label->Text() : std::string();
    }
    TestHands& Hands() { return *m_Hands; }

    void GameSeconds(double s, int limit = 100000) {
        const double until = engine::Time::GameTime() + s - 1e-6;
        for (int i = 0; i < limit && engine::Time::GameTime() < until; ++i) {
            Frames(1);
        }
    }
    // Frames until `done` holds, at most `seconds` of frames; false when it never did.
    template <class F>
    bool FramesUntil(F&& done, double seconds) {
        const int limit = static_cast<int>(seconds * 60.0);
        for (int i = 0; i < limit; ++i) {
            if (done()) {
                return true;
            }
            Frames(1);
        }
        return done();
    }
    void Back() {
        m_Hands->back = true;
        Frames(1);
    }
    void TapAt(glm::vec2 at) {
        m_Hands->held = true;
        m_Hands->position = at;
        Frames(2);
        m_Hands->held = false;
        Frames(1);
    }
    // Taps the control that runs `method`; false when none can be tapped now.
    bool Tap(std::string_view method) {
        engine::UIControl* control = AutoplayBot::FindControl(method);
        const auto at =
            control ? AutoplayBot::ScreenPointOf(control->GetGameObject()) : std::nullopt;
        if (!at) {
            return false;
        }
        TapAt(*at);
        return true;
    }
    bool Next() { return Tap("OnButtonNext"); }
    // The middle of the touch area, where a shot flies straight up the field.
    glm::vec2 FieldPoint() const {
        const auto at = AutoplayBot::ScreenPointOf(Scene()->m_toucharea.Get());
        EXPECT_TRUE(at.has_value()) << "the touch area is not on screen";
        return at.value_or(glm::vec2(0.0f));
    }
    void Hold(glm::vec2 at) {
        m_Hands->held = true;
        m_Hands->position = at;
    }
    void Release() {
        m_Hands->held = false;
        Frames(1);
    }

    // Plays the lesson from its start to the end of exercise 2 (step 6 shown).
    void PlayBothExercises() {
        while (Step() < 2) {
            ASSERT_TRUE(Next());
        }
        ASSERT_TRUE(Next());  // 2: the OK notice
        ASSERT_TRUE(Tap("OnButtonOK"));
        Hold(FieldPoint());
        ASSERT_TRUE(FramesUntil([] { return Scene()->TalkShown(); }, 20.0));
        Release();
        ASSERT_EQ(Step(), 3);
        ASSERT_TRUE(Next());  // 3 -> 4
        ASSERT_TRUE(Next());  // 4 -> 5
        ASSERT_TRUE(Next());  // 5: the OK notice
        ASSERT_TRUE(Tap("OnButtonOK"));
        Hold(FieldPoint());
        ASSERT_TRUE(FramesUntil([] { return Scene()->TalkShown(); }, 120.0));
        Release();
        ASSERT_EQ(Step(), 6);
    }

private:
    TestHands* m_Hands = nullptr;
};
