#pragma once
// A headless engine for a test: null backends, fixed frame step, in-memory preferences.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineConfig cfg;
        cfg.headless = true;
        cfg.seed = 1234;
        m_Engine = std::make_unique<engine::Engine>(cfg);
    }
    void TearDown() override { m_Engine.reset(); }

    engine::Engine& GetEngine() { return *m_Engine; }
    engine::Scene& ActiveScene() { return engine::SceneManager::Get().ActiveScene(); }
    // Runs n frames of dt real seconds each.
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) {
            m_Engine->Frame(dt);
        }
    }

private:
    std::unique_ptr<engine::Engine> m_Engine;
};
