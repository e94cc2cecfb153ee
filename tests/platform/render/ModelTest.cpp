// glTF models: nodes by name and path in content space, materials and their textures, broken
// files named and stood in for, and a clip from a model animation playing as a clip file does.
#include "platform/render/Model.h"

#include "platform/anim/Animation.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/Transform.h"
#include "platform/render/GlbBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ModelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Assets = std::make_unique<AssetsDir>("model");
    }
    // The caches are static, and two tests here write their own models/toy.glb. Without the
    // clearing, the later one could get the earlier one's model.
    void TearDown() override {
        EngineFixture::TearDown();
        Model::ClearCache();
        ClipLibrary::ClearCache();
        m_Assets.reset();
    }
    std::unique_ptr<AssetsDir> m_Assets;
};

TEST_F(ModelTest, NodesByNameAndPathInContentSpace) {
    std::string error;
    // Parse works on bytes in memory, so this test writes no file; the path is passed along as the
    // model's name.
    auto model = Model::Parse(BuildToyGlb({}), "models/toy", error);
    ASSERT_NE(model, nullptr) << error;
    // Indices follow the order of the nodes in the file: Toy 0, hat 1, crown 2. A full path or a
    // bare name finds a node, and -1 means there is none.
    EXPECT_EQ(model->FindNode("Toy/hat"), 1);
    EXPECT_EQ(model->FindNode("crown"), 2);
    EXPECT_EQ(model->FindNode("Toy/nothing"), -1);
    EXPECT_EQ(model->NodePath(2), "Toy/crown");
    EXPECT_EQ(model->Nodes()[2].parent, 0);
    // A node without a mesh is normal in a model, so this is a plain null and not a failed load.
    EXPECT_EQ(model->MeshOf("crown"), nullptr);
    // glTF faces +z; content faces -z: z is mirrored.
    EXPECT_FLOAT_EQ(model->Nodes()[0].position.z, -2.0f);
    const ModelMesh* mesh = model->MeshOf("Toy/hat");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh, model->MeshOf("Toy"));  // one mesh, two nodes
    ASSERT_EQ(mesh->data.vertices.size(), 4u);
    ASSERT_EQ(mesh->data.indices.size(), 12u);
    // Vertex 3 is (0, 0, 1) in the file: vertices are mirrored as well as node positions. If one
    // of the two were missed, parts would sit in the wrong place.
    EXPECT_FLOAT_EQ(mesh->data.vertices[3].position.z, -1.0f);
    // Still outward after the mirror, as the built-in meshes wind.
    glm::vec3 centre(0.0f);
    for (const MeshVertex& v : mesh->data.vertices) {
        // The average of the four corners, (0.25, 0.25, -0.25) after the mirror, lies inside the
        // solid and serves below to tell outward from inward.
        centre += v.position / 4.0f;
    }
    for (size_t k = 0; k < 12; k += 3) {
        const glm::vec3 a = mesh->data.vertices[mesh->data.indices[k]].position;
        const glm::vec3 b = mesh->data.vertices[mesh->data.indices[k + 1]].position;
        const glm::vec3 c = mesh->data.vertices[mesh->data.indices[k + 2]].position;
        // Mirroring one axis turns the winding inside out, so the loader has to swap two corners
        // of each triangle. The face 0, 2, 1 has its normal at -z in the file; after the mirror
        // the solid lies on that side, and with the swap the normal becomes +z. The face's middle
        // is at z = 0 and the solid's at -0.25, so the product is positive.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - centre), 0.0f) << k;
        // The file has no normals, so these are the loader's own work. The small negative limit
        // leaves room for rounding.
        EXPECT_GT(glm::dot(mesh->data.vertices[mesh->data.indices[k]].normal, a - centre), -1e-4f);
    }
    auto material = model->MaterialOf("Toy");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->Color(), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_EQ(material->Shader(), "lit");
    EXPECT_FLOAT_EQ(model->Materials()[0].roughness, 0.8f);
    // A lamp's material glows in its own colour, whatever the light.
    GlbToy lamp;
    lamp.unlit = true;
    auto glowing = Model::Parse(BuildToyGlb(lamp), "models/lamp", error);
    ASSERT_NE(glowing, nullptr) << error;
    // The same toy without the extension gave "lit" above, so the extension alone decides the
    // shader.
    EXPECT_EQ(glowing->MaterialOf("Toy")->Shader(), "unlit");
}

TEST_F(ModelTest, TexturesBesideTheModelAndMissingOnes) {
    // A PNG's signature and header are all a texture needs until it is drawn.
    std::string png = "\x89PNG\r\n\x1a\n";
    // The length is given because of the zero bytes. After the chunk length and name come the
    // width, 0x20 = 32, and the height, 0x10 = 16.
    png += std::string("\0\0\0\x0dIHDR\0\0\0\x20\0\0\0\x10", 16);
    m_Assets->Write("models/paint.png", png);
    struct Case {
        const char* uri;
        bool found;
    };
    for (const Case& c : {Case{"paint.png", true}, Case{"gone.png", false}}) {
        SCOPED_TRACE(c.uri);
        GlbToy toy;
        toy.imageUri = c.uri;
        m_Assets->Write("models/toy.glb", BuildToyGlb(toy));
        // Both rounds write the same path, so without this the second would get the first round's
        // model from the cache.
        Model::ClearCache();
        auto model = Model::Load("models/toy");
        // A missing texture is a warning and not an error: the model stays valid and its material
        // keeps its colour.
        ASSERT_TRUE(model->IsValid()) << model->Error();
        auto material = model->MaterialOf("Toy");
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->Color(), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
        if (c.found) {
            ASSERT_TRUE(material->HasTexture(Material::kMainTex));
            // The address in the model is taken relative to the model's own folder, not to the
            // textures folder that materials use.
            EXPECT_EQ(material->GetTexture()->Path(), "models/paint.png");
            EXPECT_EQ(material->GetTexture()->Width(), 32);
            EXPECT_TRUE(model->Warnings().empty());
        } else {
            EXPECT_FALSE(material->HasTexture(Material::kMainTex));
            ASSERT_EQ(model->Warnings().size(), 1u);
            EXPECT_NE(model->Warnings()[0].find("models/gone.png is missing"), std::string::npos);
        }
    }
}

TEST_F(ModelTest, BrokenModelsAreNamedAndABoxStandsIn) {
    const std::string good = BuildToyGlb({});
    GlbToy meshless;
    meshless.meshes = false;
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file at all
        const char* why;
    };
    // The cases fail at different stages: the first two can't be read, the third reads well but
    // has nothing to draw, and the last has no file. Cut to three fifths, the first ends long
    // before the length its header states.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() * 3 / 5), "not a readable glTF file"},
        {"garbage", "this is no model", "not a readable glTF file"},
        {"meshless", BuildToyGlb(meshless), "has no meshes"},
        {"absent", "", "is missing"},
    };
    std::string objects;
    for (const Case& c : cases) {
        if (!c.bytes.empty()) {
            m_Assets->Write(std::string("models/") + c.name + ".glb", c.bytes);
        }
        // Adds one object per case, with a comma before all but the first. In a mesh name, the
        // part before '#' is the model and the part after it is the node.
        objects += std::string(objects.empty() ? "" : ",") + R"({"name": ")" + c.name +
                   R"(", "components": [{"type": "MeshRenderer", "mesh": "models/)" + c.name +
                   R"(#Toy"}]})";
    }
    m_Assets->Write("models/good.glb", good);
    objects += R"(, {"name": "good", "components": [{"type": "MeshRenderer",
                   "mesh": "models/good#Toy"}]}, {"name": "nonode", "components": [
                   {"type": "MeshRenderer", "mesh": "models/good#Nobody"}]})";
    // The load must succeed with broken models in it, so that one bad file doesn't cost the whole
    // scene.
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [)" + objects + "]}"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = Model::Load(std::string("models/") + c.name);
        // Load returns an object for a broken or absent file too, so callers ask IsValid and not
        // for null. Its error holds the path with the extension and the reason.
        EXPECT_FALSE(model->IsValid());
        EXPECT_NE(model->Error().find(std::string("models/") + c.name + ".glb"), std::string::npos)
            << model->Error();
        EXPECT_NE(model->Error().find(c.why), std::string::npos) << model->Error();
        EXPECT_TRUE(model->Nodes().empty());
        auto* r = SceneManager::Get().Find(std::string("/") + c.name)->GetComponent<MeshRenderer>();
        EXPECT_TRUE(r->IsStandIn());
        EXPECT_EQ(r->GetModelMesh(), nullptr);
    }
    auto* good_r = SceneManager::Get().Find("/good")->GetComponent<MeshRenderer>();
    EXPECT_FALSE(good_r->IsStandIn());
    ASSERT_NE(good_r->GetModelMesh(), nullptr);
    // This object names no material in the scene, so the one it has comes from the model.
    ASSERT_NE(good_r->SharedMaterial(), nullptr);  // the model's own
    EXPECT_EQ(good_r->SharedMaterial()->Color(), glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_TRUE(SceneManager::Get().Find("/nonode")->GetComponent<MeshRenderer>()->IsStandIn());
    Frames(3);  // a scene of stand-ins runs
}

// Notes the frame with each call, so that comparing two listeners compares the timing of their
// events and not just the values and order.
class ModelClipListener : public ComponentT<ModelClipListener, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestModelClipListener";
    std::vector<std::pair<int, int>> calls;  // (frame, int)
    int frame = 0;
    ModelClipListener() { BindMethod("CallbackAniEnd", &ModelClipListener::CallbackAniEnd); }
    // Binds the method again so that a copied listener answers to the event name too. The call
    // list and frame count aren't copied; a copy starts with none and zero.
    ModelClipListener(const ModelClipListener& o) : ComponentT(o) {
        BindMethod("CallbackAniEnd", &ModelClipListener::CallbackAniEnd);
    }
    void Update() override { ++frame; }
    void CallbackAniEnd(int v) { calls.emplace_back(frame, v); }
};
ENGINE_REGISTER_COMPONENT(ModelClipListener);

TEST_F(ModelTest, AModelClipDrivesTheSameEventsAsAClipFile) {
    m_Assets->Write("models/toy.glb", BuildToyGlb({}));
    // Takes its motion from the model's animation below the root node. The events are in the clip
    // file, as the model carries none.
    m_Assets->Write("clips/gltf/hit.json", R"({"name": "hit", "wrap": "once",
        "model": "models/toy", "animation": "hit", "root": "Toy",
        "events": [{"time": 0.12, "function": "CallbackAniEnd", "int": 5}]})");
    // The same motion as the model's, written out: glTF's -22 degrees about x is +22 here.
    m_Assets->Write("clips/json/hit.json", R"({"name": "hit", "wrap": "once",
        "curves": [{"property": "rotation",
                    "keys": [[0, 0, 0, 0], [0.12, 22, 0, 0], [0.4, 0, 0, 0]]}],
        "events": [{"time": 0.12, "function": "CallbackAniEnd", "int": 5}]})");
    m_Assets->Write("clips/gltf/bad.json", R"({"model": "models/toy", "animation": "walk",
        "root": "Toy"})");
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "a", "components": [{"type": "Animation", "clips": ["clips/gltf/hit"]},
                                     {"type": "TestModelClipListener"}]},
        {"name": "b", "components": [{"type": "Animation", "clips": ["clips/json/hit"]},
                                     {"type": "TestModelClipListener"}]}]})"));
    // The model loads but has no animation called "walk", so the whole clip is refused and comes
    // back null.
    EXPECT_EQ(ClipLibrary::Load("clips/gltf/bad"), nullptr) << "no such animation";
    auto clip = ClipLibrary::Load("clips/gltf/hit");
    ASSERT_NE(clip, nullptr);
    // The length comes from the animation's last key, at 0.4 s, not from the event at 0.12 s.
    EXPECT_FLOAT_EQ(clip->Length(), 0.4f);
    GameObject* obj[2] = {SceneManager::Get().Find("/a"), SceneManager::Get().Find("/b")};
    for (GameObject* g : obj) {
        auto* anim = g->GetComponent<Animation>();
        // The clip's own event calls the same method with 5. The end event uses 9, so the two can
        // be told apart in the list.
        anim->SetEndEvent("hit", "CallbackAniEnd", 9);
        ASSERT_TRUE(anim->Play("hit"));
    }
    // The loop has to run past the clip's end at 0.4 s, or the end event would be missing from
    // both lists.
    for (int f = 0; f < 40; ++f) {
        Frames(1);
        const glm::vec3 ea = obj[0]->GetTransform().LocalEulerAngles();
        const glm::vec3 eb = obj[1]->GetTransform().LocalEulerAngles();
        // One side turns quaternions and the other interpolates degrees, and they must agree
        // between keys as well as on them: halfway to the first key, at 0.06 s, the model's is at
        // about 11 degrees.
        EXPECT_NEAR(ea.x, eb.x, 0.05f) << "frame " << f;
    }
    const auto& a = obj[0]->GetComponent<ModelClipListener>()->calls;
    const auto& b = obj[1]->GetComponent<ModelClipListener>()->calls;
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].second, 5);
    EXPECT_EQ(a[1].second, 9);
    // The pairs include the frame, so this also fails if one clip's events come a frame later than
    // the other's.
    EXPECT_EQ(a, b);
}

}  // namespace
