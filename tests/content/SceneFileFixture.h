#pragma once
// The real game scene, built through the real loader into a scene that never goes live, so no
// script runs: what the tests see is the content exactly as the file describes it.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/SceneLoader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/Resources.h"
#include "support/EngineFixture.h"

// The text values a component was given in the scene (paths of clips, materials, sounds), by
// field name; a list field gives every entry.
class TextFields : public engine::ReferenceVisitor {
public:
    explicit TextFields(engine::Component& c) { c.Fields(*this); }
    using engine::ReferenceVisitor::Field;
    void Field(std::string_view name, std::string& v) override {
        m_Values[std::string(name)].push_back(v);
    }
    void Field(std::string_view name, std::vector<std::string>& v) override {
        auto& out = m_Values[std::string(name)];
        out.insert(out.end(), v.begin(), v.end());
    }
    void Field(std::string_view, engine::ObjectRef&) override {}
    // Empty values are left out: an unset path names nothing.
    std::vector<std::string> Get(const std::string& name) const {
        std::vector<std::string> out;
        if (auto it = m_Values.find(name); it != m_Values.end()) {
            for (const std::string& v : it->second) {
                if (!v.empty()) {
                    out.push_back(v);
                }
            }
        }
        return out;
    }

private:
    std::map<std::string, std::vector<std::string>> m_Values;
};

class SceneFileFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Scene = std::make_unique<engine::Scene>("SceneGame");
        std::string error;
        m_Loaded = engine::SceneLoader::Build(*m_Scene, "SceneGame", error);
        ASSERT_TRUE(m_Loaded) << error;
    }
    void TearDown() override {
        m_Scene.reset();
        EngineFixture::TearDown();
    }

    // Inactive objects included: templates and panels start hidden.
    engine::GameObject* Find(std::string_view path) const {
        return m_Scene->FindByPath(path, true);
    }

    // Every object of the scene named `name`, in file order.
    std::vector<engine::GameObject*> AllNamed(std::string_view name) const {
        std::vector<engine::GameObject*> found;
        for (engine::GameObject* g : AllObjects()) {
            if (g->Name() == name) {
                found.push_back(g);
            }
        }
        return found;
    }

    engine::Scene& GetScene() { return *m_Scene; }

    // Every object of the scene, depth-first in file order.
    std::vector<engine::GameObject*> AllObjects() const {
        std::vector<engine::GameObject*> all;
        for (size_t i = 0; i < m_Scene->RootCount(); ++i) {
            m_Scene->Root(i)->ForEachInHierarchy([&](engine::GameObject* g) { all.push_back(g); });
        }
        return all;
    }

private:
    std::unique_ptr<engine::Scene> m_Scene;
    bool m_Loaded = false;
};

// "h_slot{0}" with 0..4 and the like: prefix + number (+ suffix), zero-padded to `width`.
inline std::vector<std::string> Numbered(std::string_view prefix, int from, int to,
                                         std::string_view suffix = {}, int width = 0) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) {
        std::string n = std::to_string(i);
        while (static_cast<int>(n.size()) < width) {
            n.insert(n.begin(), '0');
        }
        out.push_back(std::string(prefix) + n + std::string(suffix));
    }
    return out;
}
