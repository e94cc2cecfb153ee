// Every model mesh the game scene names is in its file: nothing on the field is a stand-in box,
// and the models load without a missing texture.
#include "content/SceneFileFixture.h"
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

TEST_F(ModelContent, FigurePicturesAreInTheMenusSheet) {
    // The figures rendered from the same models, in the menu's sheet, at mipmap-friendly sizes.
    const auto sheet = engine::Texture::Load("ui/figures");
    ASSERT_TRUE(sheet->IsValid());
    EXPECT_EQ(sheet->Width(), 2048);
    EXPECT_EQ(sheet->Height(), 256);
}

}  // namespace
