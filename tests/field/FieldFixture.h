#pragma once
// A started game field on the game scene's own content, with the scene controller left out (no
// bot, no touch test, nobody answers windows). Headless, fixed 1/60 s frames, seed 1234.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "definitions/GlobalData.h"
#include "definitions/WellRandom.h"
#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "field/ShotObject.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Resources.h"
#include "platform/time/Time.h"
#include "profile/ProfileFixture.h"
#include "profile/UserInfo.h"

class FieldFixture : public ProfileFixture {
protected:
    // The game scene as the game loads it, without its controller.
    static std::string RealSceneJson() {
        const auto text = engine::Resources::LoadBytes("scenes/SceneGame.json");
        if (!text) {
            return {};
        }
        nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
        std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& node) {
            if (auto it = node.find("components"); it != node.end()) {
                nlohmann::json kept = nlohmann::json::array();
                for (auto& c : *it) {
                    if (c.value("type", std::string()) != "SceneGameWithPuzzle") {
                        kept.push_back(c);
                    }
                }
                *it = kept;
            }
            if (auto it = node.find("children"); it != node.end()) {
                for (auto& child : *it) {
                    strip(child);
                }
            }
        };
        for (auto& root : doc["objects"]) {
            strip(root);
        }
        return doc.dump();
    }

    void SetUp() override {
        ProfileFixture::SetUp();
        WellRandom::ResetState();
        GlobalData::GetManager();
        StartField();
        m_Profile = UserInfo::Manager;
    }

    // A fresh game scene from the real content, its game manager started as the game does.
    void StartField() {
        std::string error;
        const std::string json = RealSceneJson();
        ASSERT_FALSE(json.empty());
        engine::SceneManager::Get().SetSceneBuilder([&](engine::Scene& scene, const std::string&) {
            return engine::SceneLoader::BuildFromText(scene, json, "field-test.json", error);
        });
        ASSERT_TRUE(engine::SceneManager::Get().LoadSceneNow("SceneGame")) << error;
        engine::SceneManager::Get().SetSceneBuilder(nullptr);
        // As the scene controller does: the touch areas take part only in its ray tests.
        for (const char* area : {"/toucharea", "/targetarea"}) {
            if (engine::GameObject* g = engine::SceneManager::Get().Find(area)) {
                g->SetActive(false);
            }
        }
        m_Gm = GameManager::GetManager();
        m_Gm->GameStart();
    }

    void TearDown() override {
        engine::SceneManager::Get().Clear();
        ProfileFixture::TearDown();
    }

    float Now() const { return static_cast<float>(engine::Time::GameTime()); }

    // Runs frames until the game time has advanced by `seconds`.
    void RunFor(float seconds) {
        const double end = engine::Time::GameTime() + seconds;
        while (engine::Time::GameTime() < end) {
            Frames(1);
        }
    }

    std::vector<DropCoinScript*> CoinsOnField() const {
        std::vector<DropCoinScript*> out;
        for (engine::GameObject* g : engine::SceneManager::Get().FindGameObjectsWithTag("t_coin")) {
            if (auto* c = g->GetComponent<DropCoinScript>()) {
                out.push_back(c);
            }
        }
        return out;
    }

    std::vector<ShotObject*> ShotsInFlight() const {
        std::vector<ShotObject*> out;
        for (ShotObject* s : m_Gm->m_shotlist) {
            if (s->bUsed) {
                out.push_back(s);
            }
        }
        return out;
    }

    // Takes every coin off the field, for tests that count what lands.
    void ClearField() {
        for (DropCoinScript* c : CoinsOnField()) {
            m_Gm->FallObject(c->GetGameObject(), false);
        }
    }

    GameManager* m_Gm = nullptr;
    UserInfo* m_Profile = nullptr;
};
