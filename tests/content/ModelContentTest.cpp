// Every model mesh the game scene names is in its file: nothing on the field is a stand-in box,
// and the models load without a missing texture. The cabinet and the drum draw from their models
// on the nodes the game and the tutorial have always had.
#include "content/SceneFileFixture.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Model.h"
#include "platform/render/Texture.h"

using engine::GameObject;
using engine::MeshRenderer;

namespace {

using ModelContent = SceneFileFixture;

TEST_F(ModelContent, EveryModelMeshTheSceneNamesIsThere) {
    int named = 0;
    for (GameObject* g : AllObjects()) {
        auto* r = g->GetComponent<MeshRenderer>();
        if (!r) {
            continue;
        }
        const auto ref = engine::Model::SplitMeshRef(r->Mesh());
        if (!ref) {
            continue;
        }
        ++named;
        const auto model = engine::Model::Load(ref->first);
        ASSERT_TRUE(model->IsValid()) << g->Path() << ": " << model->Error();
        EXPECT_TRUE(model->Warnings().empty()) << ref->first << ": " << model->Warnings()[0];
        EXPECT_FALSE(r->IsStandIn()) << g->Path() << " draws a box for " << r->Mesh();
        const engine::ModelMesh* mesh = r->GetModelMesh();
        ASSERT_NE(mesh, nullptr) << g->Path();
        EXPECT_GT(mesh->data.TriangleCount(), 100u) << r->Mesh();
        ASSERT_NE(r->SharedMaterial(), nullptr) << g->Path();
        EXPECT_TRUE(r->SharedMaterial()->GetTexture()->IsValid()) << g->Path();
    }
    EXPECT_GE(named, 30) << "ten monsters and ten figures, each with a body, hat and crown";
}

TEST_F(ModelContent, EveryAnimalHasItsBodyHatAndCrown) {
    for (const char* kind : {"panda", "monkey", "pig", "sheep", "turtle", "owl", "bulldog", "horse",
                             "rabbit", "parrot"}) {
        const auto model = engine::Model::Load(std::string("models/") + kind);
        ASSERT_TRUE(model->IsValid()) << model->Error();
        const int root = model->Nodes()[static_cast<size_t>(model->FindNode("body"))].parent;
        ASSERT_GE(root, 0) << kind;
        const std::string top = model->Nodes()[static_cast<size_t>(root)].name;
        for (const char* child : {"body", "hat", "crown"}) {
            EXPECT_NE(model->MeshOf(top + "/" + child), nullptr) << kind << " " << child;
        }
        for (const char* clip : {"idle", "walk", "hit", "die", "figure"}) {
            std::vector<engine::ClipCurve> curves;
            float length = 0.0f;
            EXPECT_TRUE(model->ClipCurves(clip, top, curves, length)) << kind << " " << clip;
            EXPECT_GT(length, 0.0f) << kind << " " << clip;
        }
    }
}

TEST_F(ModelContent, TheCabinetAndTheDrumAreModelsOnTheirNodes) {
    // The cabinet's paint and its lamps; the lamps glow (no light shades them).
    struct Drawn {
        const char* path;
        const char* mesh;
        const char* shader;
    };
    const Drawn drawn[] = {
        {"/house/cabinet", "models/cabinet#cabinet", "lit"},
        {"/house/cabinet/marquee", "models/cabinet#marquee", "unlit"},
        {"/jackpot_camera/jackpotmachine/jackpot/drum", "models/roulette#drum", "lit"},
    };
    engine::Scene tutorial("SceneTutorial");
    std::string error;
    ASSERT_TRUE(engine::SceneLoader::Build(tutorial, "SceneTutorial", error)) << error;
    for (const Drawn& d : drawn) {
        const auto model = engine::Model::Load(engine::Model::SplitMeshRef(d.mesh)->first);
        ASSERT_TRUE(model->IsValid()) << d.mesh << ": " << model->Error();
        auto* r = Find(d.path) ? Find(d.path)->GetComponent<MeshRenderer>() : nullptr;
        ASSERT_NE(r, nullptr) << d.path;
        EXPECT_EQ(r->Mesh(), d.mesh) << d.path;
        ASSERT_NE(r->GetModelMesh(), nullptr) << d.path;
        EXPECT_EQ(r->SharedMaterial()->Shader(), d.shader) << d.path;
        // The tutorial takes the cabinet from the game scene.
        if (std::string_view(d.path).rfind("/house", 0) == 0) {
            GameObject* t = tutorial.FindByPath(d.path, true);
            ASSERT_NE(t, nullptr) << "tutorial " << d.path;
            ASSERT_NE(t->GetComponent<MeshRenderer>(), nullptr) << "tutorial " << d.path;
            EXPECT_EQ(t->GetComponent<MeshRenderer>()->Mesh(), d.mesh) << "tutorial " << d.path;
        }
    }
    EXPECT_EQ(Find("/house/cabinet/marquee")->Parent(), Find("/house/cabinet"));
    // The lamps hang below the body in the file, as on the scene's nodes.
    const auto cabinet = engine::Model::Load("models/cabinet");
    EXPECT_EQ(cabinet->FindNode("cabinet/marquee"), cabinet->FindNode("marquee"));
    EXPECT_GE(cabinet->FindNode("marquee"), 0);
    // The parts keep their places in the cabinet; the model draws them.
    for (const char* part : {"frame_l", "frame_r", "front", "tray", "ledge_l", "ledge_r"}) {
        GameObject* g = Find(std::string("/house/cabinet/") + part);
        ASSERT_NE(g, nullptr) << part;
        EXPECT_EQ(g->GetComponent<MeshRenderer>(), nullptr) << part << " draws twice";
    }
}

TEST_F(ModelContent, FigurePicturesAreInTheMenusSheet) {
    // The figures rendered from the same models, in the menu's sheet, at mipmap-friendly sizes.
    const auto sheet = engine::Texture::Load("ui/figures");
    ASSERT_TRUE(sheet->IsValid());
    EXPECT_EQ(sheet->Width(), 2048);
    EXPECT_EQ(sheet->Height(), 256);
    // The curtains' velvet, rendered from its model.
    const auto velvet = engine::Texture::Load("ui/curtain");
    ASSERT_TRUE(velvet->IsValid());
    EXPECT_EQ(velvet->Width(), 256);
    EXPECT_EQ(velvet->Height(), 1024);
}

}  // namespace
