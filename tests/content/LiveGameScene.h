#pragma once
// The game scene live in a headless engine with the game's physics settings, but with its
// behaviour switched off: no game starts, no script moves anything, so what the tests see is
// the content's own geometry and physics. Test bodies are made from the templates' colliders
// and bodies, and report what they touch.
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "definitions/GlobalData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

// Remembers the names of the objects its own object touched, in order.
class TouchRecorder : public engine::ComponentT<TouchRecorder, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestTouchRecorder";
    std::vector<std::string> touched;
    std::vector<std::string> triggered;
    void OnCollisionEnter(const engine::Collision& c) override {
        touched.push_back(c.gameObject->Name());
    }
    void OnTriggerEnter(engine::Collider& other) override {
        triggered.push_back(other.GetGameObject()->Name());
    }
    bool Touched(const std::string& name) const {
        for (const std::string& n : touched) {
            if (n == name) {
                return true;
            }
        }
        return false;
    }
};

class LiveGameScene : public EngineFixture {
protected:
    // Game scripts that would start a game when the scene is created.
    static bool StartsTheGame(const std::string& type) {
        return type == "SceneGameWithPuzzle" || type == "GameManager";
    }

    void SetUp() override {
        EngineFixture::SetUp();
        GlobalData::ApplyEngineSettings(GameQuality::High);
        const auto text = engine::Resources::LoadBytes("scenes/SceneGame.json");
        ASSERT_TRUE(text.has_value());
        nlohmann::json doc = nlohmann::json::parse(*text);
        for (auto& root : doc["objects"]) {
            StripStarters(root);
        }
        ASSERT_TRUE(LoadSceneFromText(doc.dump()));
        auto& sm = engine::SceneManager::Get();
        sm.ForEachObject([](engine::GameObject* g) {
            for (size_t i = 0; i < g->ComponentCount(); ++i) {
                if (auto* b = dynamic_cast<engine::Behaviour*>(g->ComponentAt(i))) {
                    b->SetEnabled(false);
                }
            }
        });
        // The templates stay out of the way, as the game hides them at its start.
        for (engine::GameObject* t : Templates()) {
            t->SetActive(false);
        }
        // What the window and the item list do before their first frame.
        Find("/UICamera/PanelManager/MsgPanel")->SetActive(false);
        Find("/UICamera/PanelManager/PlayPanel/a_r/u_myitem/u_myitemlist")->SetActive(false);
        // The touch areas take part only in their own ray tests.
        Find("/toucharea")->SetActive(false);
        Find("/targetarea")->SetActive(false);
    }

    engine::GameObject* Find(std::string_view path) const {
        return engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    }

    std::vector<engine::GameObject*> Templates() const {
        std::vector<engine::GameObject*> out;
        for (const char* p : {"/coin", "/shotheart", "/jewel", "/monlife"}) {
            out.push_back(Find(p));
        }
        for (int i = 0; i < 10; ++i) {
            out.push_back(Find("/mon_" + std::to_string(i)));
            out.push_back(Find("/sm" + std::to_string(i)));
        }
        for (int i = 1; i <= 8; ++i) {
            out.push_back(Find("/g00" + std::to_string(i)));
        }
        return out;
    }

    // A new object at pos with copies of the template's body and colliders, and a recorder.
    engine::GameObject* MakeBody(const std::string& templatePath, const glm::vec3& pos,
                                 const std::string& name = "probe") {
        engine::GameObject* tmpl = Find(templatePath);
        EXPECT_NE(tmpl, nullptr) << templatePath;
        engine::GameObject* g = engine::GameObject::Create(name);
        g->GetTransform().SetLocalPosition(pos);
        g->GetTransform().SetLocalScale(tmpl->GetTransform().LocalScale());
        for (size_t i = 0; i < tmpl->ComponentCount(); ++i) {
            engine::Component* c = tmpl->ComponentAt(i);
            if (dynamic_cast<engine::RigidBody*>(c) || dynamic_cast<engine::Collider*>(c)) {
                g->AddComponent(c->Clone());
            }
        }
        g->AddComponent<TouchRecorder>();
        return g;
    }

    engine::Camera* MainCamera() const {
        return Find("/MainCamera")->GetComponent<engine::Camera>();
    }
    engine::Camera* UiCamera() const { return Find("/UICamera")->GetComponent<engine::Camera>(); }

    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

private:
    static void StripStarters(nlohmann::json& node) {
        if (auto it = node.find("components"); it != node.end()) {
            nlohmann::json kept = nlohmann::json::array();
            for (auto& c : *it) {
                if (!StartsTheGame(c.value("type", std::string()))) {
                    kept.push_back(c);
                }
            }
            *it = kept;
        }
        if (auto it = node.find("children"); it != node.end()) {
            for (auto& child : *it) {
                StripStarters(child);
            }
        }
    }
};
