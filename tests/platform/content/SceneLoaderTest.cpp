// Scene files: components by type name, fields, references, prefabs, and clear errors.
#include <filesystem>
#include <fstream>

#include "platform/content/SceneLoader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/storage/Resources.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Object paths in the order their Awake ran, shared by all Walkers and emptied before each test.
std::vector<std::string> g_Awakes;

// A component with one field of each kind the scene files use: numbers, text, a vector, single
// references and a list of them. A field left out of the JSON keeps the default given here.
class Walker : public ComponentT<Walker, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestWalker";
    float speed = 1.0f;
    int kind = 0;
    std::string clip = "idle";
    glm::vec3 home{0.0f};
    ObjectRef body;
    ObjectRef rail;
    std::vector<ObjectRef> spots;
    // Ties JSON keys to members. A key that is not listed here is an error when a scene uses it,
    // so a new member needs a line of its own to be loadable.
    void Fields(FieldVisitor& v) override {
        v.Field("speed", speed);
        v.Field("kind", kind);
        v.Field("clip", clip);
        v.Field("home", home);
        v.Field("body", body);
        v.Field("rail", rail);
        v.Field("spots", spots);
    }
    void Awake() override {
        // References are resolved and the whole file exists before any Awake.
        g_Awakes.push_back(GetGameObject()->Path() + (body ? "+body" : "") + (rail ? "+rail" : ""));
    }
};
// Makes the type name known to the loader. Without it the scenes below would fail with an unknown
// component type.
ENGINE_REGISTER_COMPONENT(Walker);

// Writes a small set of prefabs and scenes to a folder of the test's own and points Resources at
// it, so that the loader finds them by name.
class SceneLoading : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_Awakes.clear();
        // Tests run in parallel processes: each gets its own folder.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_Root =
            std::filesystem::path(PUSHER_TEST_TMP) / (std::string("scene_loader.") + info->name());
        // Clears what an aborted run may have left behind.
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(m_Root / "prefabs");
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement. The prefab sets speed but not kind and keeps its crown inactive, which lets
        // the tests tell the values of the prefab from those of an instance.
        std::ofstream(m_Root / "prefabs" / "monster.json") << R"({
            "name": "monster", "tag": "t_mon", "layer": 8,
            "components": [{"type": "TestWalker", "speed": 2.0, "body": "body"}],
            "children": [{"name": "body"}, {"name": "crown", "active": false}]
        })";
        // Names itself as its prefab, to reach the loader's limit on nesting.
        std::ofstream(m_Root / "prefabs" / "loop.json") << R"({"prefab": "loop"})";
        std::filesystem::create_directories(m_Root / "scenes");
        // A scene whose nodes are borrowed by others. Its mon0 is itself an instance of a prefab,
        // so borrowing it needs two steps of expansion.
        std::ofstream(m_Root / "scenes" / "Cabinet.json") << R"({"objects": [
            {"name": "house", "children": [
                {"name": "edge", "position": [0, -1, 9],
                 "components": [{"type": "TestWalker", "kind": 4}]}]},
            {"prefab": "monster", "name": "mon0", "components": [{"type": "TestWalker", "kind": 7}]}
        ]})";
        m_OldRoot = Resources::Root();
        Resources::SetRoot(m_Root);
    }
    void TearDown() override {
        // The root is shared by the process, so it goes back to its old value before the folder is
        // deleted.
        Resources::SetRoot(m_OldRoot);
        std::error_code ec;
        // This overload reports failure through ec and does not throw, so a folder that can't be
        // deleted won't fail the test.
        std::filesystem::remove_all(m_Root, ec);
        EngineFixture::TearDown();
    }
    // Builds right into the active scene, without the scene manager's loading. The name test.json
    // is no file; it only appears in the messages.
    bool Load(const std::string& text, std::string& error) {
        Scene& scene = ActiveScene();
        const bool ok = SceneLoader::BuildFromText(scene, text, "test.json", error);
        return ok;
    }
    std::filesystem::path m_Root, m_OldRoot;
};

TEST_F(SceneLoading, BuildsObjectsFieldsReferencesAndPrefabOverrides) {
    std::string error;
    // The instance of monster goes through each way to change a prefab: a new name and position,
    // more fields on a component it already has, an override for a child and an added child.
    // References starting with a slash are looked up from the scene's root, others from the object
    // itself.
    ASSERT_TRUE(Load(R"({"objects": [
        {"name": "house", "position": [0, 1, 0], "children": [
            {"name": "rail", "position": [0, 6.1, -3]}]},
        {"prefab": "monster", "name": "mon3", "position": [1, 0, 0],
         "components": [{"type": "TestWalker", "kind": 3, "rail": "/house/rail",
                         "spots": ["/house", null, "body"]}],
         "overrides": {"crown": {"active": true}},
         "children": [{"name": "hat"}]}
    ]})",
                     error))
        << error;
    auto& sm = SceneManager::Get();
    GameObject* mon = sm.Find("/mon3");
    ASSERT_NE(mon, nullptr);
    EXPECT_EQ(mon->Tag(), "t_mon");
    EXPECT_EQ(mon->Layer(), 8);
    // Body and crown come from the prefab, and the instance's own child follows them.
    ASSERT_EQ(mon->ChildCount(), 3u);
    EXPECT_EQ(mon->Child(2)->Name(), "hat");
    EXPECT_TRUE(mon->FindChild("crown")->ActiveSelf());
    auto* w = mon->GetComponent<Walker>();
    ASSERT_NE(w, nullptr);
    EXPECT_FLOAT_EQ(w->speed, 2.0f);  // from the prefab
    EXPECT_EQ(w->kind, 3);            // from the instance
    // The prefab's reference finds the body of this instance.
    EXPECT_EQ(w->body.Get(), mon->FindChild("body"));
    EXPECT_EQ(w->rail.Get(), sm.Find("/house/rail"));
    ASSERT_EQ(w->spots.size(), 3u);
    EXPECT_EQ(w->spots[0].Get(), sm.Find("/house"));
    // A null in the list keeps its place, so the entries after it do not move up.
    EXPECT_EQ(w->spots[1].Get(), nullptr);
    // The parent's height of 1 plus the local 6.1.
    EXPECT_NEAR(sm.Find("/house/rail")->GetTransform().Position().y, 7.1f, 1e-5f);
}

TEST_F(SceneLoading, ANodeOfAnotherSceneIsInstancedAndAComponentCanBeDropped) {
    std::string error;
    // After scene: come the name of the scene and the path of the node in it. The first instance
    // is renamed and drops the Walker it would inherit; the second keeps its name, as none is
    // given.
    ASSERT_TRUE(Load(R"({"objects": [
        {"prefab": "scene:Cabinet/house/edge", "name": "front",
         "components": [{"type": "TestWalker", "remove": true}]},
        {"prefab": "scene:Cabinet/mon0", "overrides": {"crown": {"active": true}}}
    ]})",
                     error))
        << error;
    auto& sm = SceneManager::Get();
    GameObject* front = sm.Find("/front");
    ASSERT_NE(front, nullptr);
    // No position was given here, so 9 comes from the node in the other scene.
    EXPECT_NEAR(front->GetTransform().LocalPosition().z, 9.0f, 1e-6f);
    EXPECT_EQ(front->GetComponent<Walker>(), nullptr);
    // The other scene's node with its own prefab expanded and its instance fields kept.
    GameObject* mon = sm.Find("/mon0");
    ASSERT_NE(mon, nullptr);
    EXPECT_EQ(mon->Tag(), "t_mon");
    ASSERT_NE(mon->GetComponent<Walker>(), nullptr);
    EXPECT_EQ(mon->GetComponent<Walker>()->kind, 7);
    EXPECT_TRUE(mon->FindChild("crown")->ActiveSelf());
}

TEST_F(SceneLoading, AwakeRunsAfterTheWholeSceneIsBuiltParentsFirst) {
    std::string error;
    // Not live yet: loading goes through the scene manager, which makes the scene live after.
    SceneManager::Get().SetSceneBuilder([&](Scene& scene, const std::string&) {
        return SceneLoader::BuildFromText(scene, R"({"objects": [
            {"name": "a", "components": [{"type": "TestWalker", "rail": "/z"}],
             "children": [{"name": "b", "components": [{"type": "TestWalker", "body": "c"}],
                           "children": [{"name": "c"}]}]},
            {"name": "z"}]})",
                                          "test.json", error);
    });
    ASSERT_TRUE(SceneManager::Get().LoadSceneNow("Test")) << error;
    // The order shows that a parent wakes before its child. The rail of /a points at /z, which
    // stands later in the file, so finding it resolved shows that Awake waited for the whole
    // scene.
    EXPECT_EQ(g_Awakes, (std::vector<std::string>{"/a+rail", "/a/b+body"}));
}

TEST_F(SceneLoading, BadContentIsAClearErrorNamingFileAndNode) {
    struct Case {
        const char* json;
        const char* expected;  // part of the message
    };
    // Where a place is expected, the message gives both the JSON position and the object's path. A
    // node whose own name can't be read is reported under its parent, so a bad child of a shows
    // /a. Other rows look for a fragment that says what is wrong. The self-referring prefab ends
    // with an error at a depth limit, and removing a component that isn't there is an error too,
    // so a misspelled type does not go unnoticed.
    const Case cases[] = {
        {R"({"objects": [ {"name": "a",} ]})", "test.json: not valid JSON"},
        {R"({"things": []})", "expected {\"objects\""},
        {R"({"objects": [{"name": "a", "children": [{"name": "b", "components": [{"type": "Nope"}]}]}]})",
         "test.json: JSON /objects/0/children/0/components/0, object /a/b: unknown component "
         "type 'Nope'"},
        // Type surprises anywhere are the loader's own errors, never an exception.
        {R"({"objects": [{"name": 5}]})", "JSON /objects/0, object /: \"name\" must be a string"},
        {R"({"objects": [{"name": "a", "children": [7]}]})",
         "JSON /objects/0/children/0, object /a: a node must be an object"},
        {R"({"objects": [{"name": "a", "children": [{"name": ["x"]}]}]})",
         "\"name\" must be a string"},
        {R"({"objects": [{"prefab": "monster", "components": [{"type": 3}]}]})",
         "a component needs a \"type\""},
        {R"({"objects": [{"prefab": "monster", "overrides": {"body": {"name": 1}}}]})",
         "must be a string"},
        {R"({"objects": [{"name": "a", "components": [{"type": "TestWalker", "sped": 1}]}]})",
         "/a: component 'TestWalker': unknown field 'sped'"},
        {R"({"objects": [{"name": "a", "components": [{"type": "TestWalker", "home": [1, 2]}]}]})",
         "field 'home': expected 3 numbers"},
        {R"({"objects": [{"name": "a", "components": [{"type": "TestWalker", "rail": "/missing"}]}]})",
         "/a: field 'rail': no object at '/missing'"},
        {R"({"objects": [{"name": "a", "layer": 40}]})",
         "\"layer\" must be an integer from 0 to 31"},
        {R"({"objects": [{"name": "a", "colour": 1}]})", "unknown node key 'colour'"},
        {R"({"objects": [{"prefab": "ghost"}]})", "prefab 'ghost' not found"},
        {R"({"objects": [{"prefab": "loop"}]})", "prefabs nest too deep"},
        {R"({"objects": [{"prefab": "monster", "overrides": {"tail": {}}}]})",
         "override 'tail' names no node"},
        {R"({"objects": [{"prefab": "scene:Cabinet/house/roof"}]})",
         "prefab 'scene:Cabinet/house/roof' names no node of scenes/Cabinet.json"},
        {R"({"objects": [{"prefab": "scene:Cabinet"}]})", "must be scene:<Scene>/<node path>"},
        {R"({"objects": [{"prefab": "scene:Nowhere/house"}]})",
         "prefab 'scene:Nowhere/house' not found"},
        {R"({"objects": [{"prefab": "monster", "components": [{"type": "Nope", "remove": true}]}]})",
         "no component 'Nope' to remove"},
        {R"({"objects": [{"prefab": "monster", "components": [{"type": "TestWalker", "remove": 1}]}]})",
         "\"remove\" must be true or false"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Load(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.expected), std::string::npos) << "got: " << error;
        // Checked after each row because all rows share one scene: objects left by a failed load
        // would still be there for the next one.
        EXPECT_EQ(ActiveScene().RootCount(), 0u) << "a failed load leaves nothing behind";
    }
}

}  // namespace
