#pragma once
// The real front-end scenes (start-up, title, language change, end), headless, with a fixed
// frame step and test hands on the real input path. Scene loads go through the real loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/GlobalData.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/UILabel.h"
#include "scenes/GameSceneFixture.h"
#include "scenes/SceneInit.h"
#include "scenes/SceneTitle.h"

class FrontEndFixture : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        auto hands = std::make_unique<TestHands>();
        m_Hands = hands.get();
        GetEngine().SetInput(std::move(hands));
        engine::SceneManager::Get().SetSceneBuilder({});
        engine::SceneLoader::InstallAsSceneBuilder();
    }
    void TearDown() override {
        engine::SceneManager::Get().SetSceneBuilder({});
        ProfileFixture::TearDown();
    }

    static std::string SceneName() { return engine::SceneManager::Get().ActiveScene().Name(); }
    // Loads a scene and runs its first frame (Start of every script).
    void Open(const std::string& scene) {
        ASSERT_TRUE(engine::SceneManager::Get().LoadSceneNow(scene));
        Frames(1);
    }
    // Frames until the scene named `scene` is in front (at most `limit`); every scene seen on
    // the way is recorded in Visited().
    bool RunUntilScene(const std::string& scene, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (m_Visited.empty() || m_Visited.back() != SceneName()) {
                m_Visited.push_back(SceneName());
            }
            if (SceneName() == scene) {
                return true;
            }
            Frames(1);
        }
        return false;
    }
    const std::vector<std::string>& Visited() const { return m_Visited; }

    void Back() {
        m_Hands->back = true;
        Frames(1);
    }
    // Taps the active control of that object name; false when none can be tapped now.
    bool Tap(std::string_view name) {
        engine::UIControl* control = AutoplayBot::FindControlNamed(name);
        const auto at =
            control ? AutoplayBot::ScreenPointOf(control->GetGameObject()) : std::nullopt;
        if (!at) {
            return false;
        }
        m_Hands->held = true;
        m_Hands->position = *at;
        Frames(2);
        m_Hands->held = false;
        Frames(1);
        return true;
    }

    static std::string LabelText(const engine::GameObject* obj) {
        const auto* label = obj ? obj->GetComponentInChildren<engine::UILabel>(true) : nullptr;
        return label ? label->Text() : std::string("<no label>");
    }
    static engine::GameObject* Object(std::string_view path) {
        return engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    }
    static SceneInit& Init() { return *SceneInit::ms_pkInstance; }
    static SceneTitle& Title() { return *SceneTitle::ms_pkInstance; }
    static GlobalData& Global() { return *GlobalData::GetManager(); }

private:
    TestHands* m_Hands = nullptr;
    std::vector<std::string> m_Visited;
};
