#pragma once
// Test content: a private assets root, and scenes built from JSON text.
//
// A private assets root for one test: files written under it are what Resources finds. Tests
// run in parallel processes, so each test gets a folder named after itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Resources.h"

class AssetsDir {
public:
    explicit AssetsDir(std::string_view area) {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(area) + "." + info->test_suite_name() + "." + info->name();
        for (char& c : name) {
            c = c == '/' ? '_' : c;  // parameterised tests
        }
        m_Root = std::filesystem::path(PUSHER_TEST_TMP) / name;
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root);
        m_OldRoot = engine::Resources::Root();
        engine::Resources::SetRoot(m_Root);
    }
    ~AssetsDir() {
        engine::Resources::SetRoot(m_OldRoot);
        std::error_code ec;
        std::filesystem::remove_all(m_Root, ec);
    }
    AssetsDir(const AssetsDir&) = delete;
    AssetsDir& operator=(const AssetsDir&) = delete;

    const std::filesystem::path& Root() const { return m_Root; }
    // Writes a file below the root, creating its folders.
    void Write(const std::string& relPath, std::string_view bytes) const {
        const auto full = m_Root / relPath;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << bytes;
    }

private:
    std::filesystem::path m_Root;
    std::filesystem::path m_OldRoot;
};

// Replaces the active scene with one built from `json` (as a scene load does: the whole file
// exists before any Awake). False, with the loader's message as a test failure, when it fails.
inline bool LoadSceneFromText(const std::string& json) {
    std::string error;
    engine::SceneManager::Get().SetSceneBuilder([&](engine::Scene& scene, const std::string&) {
        return engine::SceneLoader::BuildFromText(scene, json, "test.json", error);
    });
    const bool ok = engine::SceneManager::Get().LoadSceneNow("Test");
    engine::SceneManager::Get().SetSceneBuilder({});  // it refers to this call's locals
    EXPECT_TRUE(ok) << error;
    return ok;
}
