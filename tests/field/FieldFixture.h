#pragma once
// A started game field on a small cabinet built by the test: a floor from z -3 to 8, the front
// detector "hit_ok" below the front edge, a side detector on the left, a trigger behind the
// rail that ends missed shots, the coin and shot templates and the play panel with the
// children the game manager binds. No pusher: coins lie where they land. Headless, fixed
// 1/60 s frames, seed 1234.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/GlobalData.h"
#include "definitions/WellRandom.h"
#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "field/ShotObject.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/time/Time.h"
#include "profile/ProfileFixture.h"
#include "profile/UserInfo.h"

class FieldFixture : public ProfileFixture {
protected:
    static std::string PlayPanelJson() {
        std::string hearts;
        for (int i = 0; i < 5; ++i) {
            hearts += R"({"name": "h_slot)" + std::to_string(i) + R"("},)";
        }
        std::string fliers;
        for (int i = 0; i < 12; ++i) {
            fliers += std::string(i ? "," : "") + R"({"name": "payflier)" + std::to_string(i) +
                      R"(", "position": [)" + std::to_string(10 * i) +
                      R"(, 80, 0], "components": [{"type": "PayFlier"}]})";
        }
        return R"({"name": "UICamera", "children": [{"name": "PanelManager", "children": [
            {"name": "PlayPanel", "children": [)" +
               hearts + R"(
                {"name": "h_empty", "components": [{"type": "UIPanel"}]},
                {"name": "evt_bossmode"},
                {"name": "evt_levelup", "components": [{"type": "UIPanel"}]},
                {"name": "t_msg", "components": [{"type": "UILabel"}, {"type": "MsgScript"}]},
                {"name": "a_l", "children": [{"name": "u_jackpot",
                    "components": [{"type": "UIProgressBar"}]}]},
                {"name": "a_l_t", "children": [
                    {"name": "t_cointime", "components": [{"type": "UILabel"}]},
                    {"name": "b_coin", "children": [
                        {"name": "us_coin", "components": [{"type": "UILabel"}, {"type": "UIPanel"}]},
                        {"name": "dcevt", "children": [{"name": "evttime",
                            "components": [{"type": "UILabel"}]}]}]},
                    )" +
               fliers +
               R"(]},
                {"name": "a_r", "children": [{"name": "u_myitem", "children": [
                    {"name": "u_myitemlist"}]}]},
                {"name": "a_r_t", "children": [{"name": "b_cash", "children": [
                    {"name": "us_cash", "components": [{"type": "UILabel"}, {"type": "UIPanel"}]}]}]},
                {"name": "u_lvback", "children": [{"name": "u_lv",
                    "components": [{"type": "UIProgressBar"}],
                    "children": [{"name": "us_level", "components": [{"type": "UILabel"}]}]}]}
            ]}]}]})";
    }

    // Items, crystal and figures fall as small boxes; monsters and the life bar are empty.
    static std::string TemplatesJson() {
        const std::string box =
            R"("components": [{"type": "RigidBody"}, {"type": "BoxCollider", "size": [0.8, 0.6, 0.8]},)";
        const std::string item = box + R"({"type": "DropGameItem"}]})";
        const std::string figure = box + R"({"type": "FigureMonster"}],
            "children": [{"name": "crown"}, {"name": "hat"}]})";
        std::string out;
        for (int i = 0; i < 10; ++i) {
            out += R"({"name": "mon_)" + std::to_string(i) + R"("}, {"name": "sm)" +
                   std::to_string(i) + R"(", )" + figure + ",";
        }
        for (int i = 1; i <= 8; ++i) {
            out += R"({"name": "g00)" + std::to_string(i) + R"(", )" + item + ",";
        }
        return out + R"({"name": "jewel", )" + item + R"(, {"name": "monlife"})";
    }

    static std::string SceneJson() {
        return R"({"objects": [
            {"name": "house", "children": [
                {"name": "bottom", "position": [0, -0.5, 2.5],
                 "components": [{"type": "BoxCollider", "size": [8, 1, 11]}]}]},
            {"name": "hit_ok", "position": [0, -4, 11],
             "components": [{"type": "BoxCollider", "size": [12, 1, 5]},
                            {"type": "CheckHitScript"}]},
            {"name": "side_l", "position": [-7, -4, 2.5],
             "components": [{"type": "BoxCollider", "size": [5, 1, 11]},
                            {"type": "CheckHitScript"}]},
            {"name": "shotend", "position": [0, 6, -6],
             "components": [{"type": "BoxCollider", "size": [30, 20, 1], "isTrigger": true}]},
            {"name": "coin", "components": [
                {"type": "DropCoinScript"}, {"type": "RigidBody"},
                {"type": "CylinderCollider", "radius": 0.45, "height": 0.2},
                {"type": "MeshRenderer", "mesh": "cylinder"}]},
            {"name": "shotheart", "components": [
                {"type": "ShotObject"}, {"type": "RigidBody", "useGravity": false},
                {"type": "SphereCollider", "radius": 0.3, "isTrigger": true}]},
            )" +
               TemplatesJson() + "," + PlayPanelJson() + "]}";
    }

    void SetUp() override {
        ProfileFixture::SetUp();
        WellRandom::ResetState();
        GlobalData::GetManager();
        std::string error;
        const std::string json = SceneJson();
        engine::SceneManager::Get().SetSceneBuilder([&](engine::Scene& scene, const std::string&) {
            return engine::SceneLoader::BuildFromText(scene, json, "field-test.json", error);
        });
        ASSERT_TRUE(engine::SceneManager::Get().LoadSceneNow("SceneGame")) << error;
        engine::SceneManager::Get().SetSceneBuilder(nullptr);
        m_Gm = GameManager::GetManager();
        m_Gm->GameStart();
        m_Profile = UserInfo::Manager;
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

    GameManager* m_Gm = nullptr;
    UserInfo* m_Profile = nullptr;
};
