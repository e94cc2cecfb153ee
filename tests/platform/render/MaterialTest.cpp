// Materials from content, shared against instance materials, and texture slots.
#include "platform/render/Material.h"

#include "platform/render/AssetCache.h"
#include "platform/render/MeshRenderer.h"
#include "support/AssetsDir.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// The first 24 bytes of a PNG: signature and IHDR with the size; enough for the header read.
std::string PngHeader(uint32_t w, uint32_t h) {
    // The explicit length keeps the zero bytes, where a plain C string would end. The 16 bytes are
    // the 8-byte signature, the chunk length 13 and the chunk's name.
    std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (uint32_t v : {w, h}) {
        // PNG numbers have their highest byte first: 512 becomes 00 00 02 00.
        for (int shift = 24; shift >= 0; shift -= 8) {
            s.push_back(static_cast<char>((v >> shift) & 0xff));
        }
    }
    // With the 8 bytes of the size, these five complete the 13 bytes of IHDR.
    return s + std::string("\x08\x06\0\0\0", 5);
}

class MaterialTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_Assets = std::make_unique<AssetsDir>("render");
        m_Assets->Write("textures/house/rail.png", PngHeader(512, 64));
        m_Assets->Write("textures/house/ice.png", PngHeader(256, 256));
        m_Assets->Write("materials/rail.json", R"({"shader": "unlit", "color": [1, 1, 1, 1],
            "textures": {"_MainTex": {"texture": "house/rail", "scale": [4, 1]}}})");
        m_Assets->Write("materials/monhit.json", R"({"color": [1, 0, 0, 1]})");
    }
    // The material and texture caches are static and would carry over into the next test. The
    // first test leaves "rail" with the ice texture, which a later test would then get in place of
    // its own file's.
    void TearDown() override {
        EngineFixture::TearDown();
        m_Assets.reset();
        Material::ClearCache();
        Texture::ClearCache();
    }
    std::unique_ptr<AssetsDir> m_Assets;
};

TEST_F(MaterialTest, LoadsByPathAndIsSharedUntilARendererAsksForItsOwn) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "rail", "components": [{"type": "MeshRenderer", "mesh": "box", "material": "rail"}]},
        {"name": "rail2", "components": [{"type": "MeshRenderer", "mesh": "box",
                                          "material": "Materials/rail"}]}]})"));
    auto* a = SceneManager::Get().Find("/rail")->GetComponent<MeshRenderer>();
    auto* b = SceneManager::Get().Find("/rail2")->GetComponent<MeshRenderer>();
    ASSERT_NE(a->SharedMaterial(), nullptr);
    EXPECT_EQ(a->SharedMaterial(), b->SharedMaterial());
    // Three spellings, "rail", "Materials/rail" and "materials/rail.json", must end at one cached
    // object. If they didn't, an edit to the shared material would reach some of its users and
    // miss others.
    EXPECT_EQ(a->SharedMaterial(), Material::Load("materials/rail.json"));
    const auto tex = a->SharedMaterial()->GetTexture();
    ASSERT_NE(tex, nullptr);
    // The material names its texture as "house/rail"; the textures folder and the extension are
    // filled in.
    EXPECT_EQ(tex->Path(), "textures/house/rail.png");
    EXPECT_EQ(tex->Width(), 512);
    EXPECT_EQ(tex->Height(), 64);
    EXPECT_EQ(a->SharedMaterial()->GetTextureScale(Material::kMainTex), glm::vec2(4, 1));
    EXPECT_EQ(a->SharedMaterial()->GetTextureOffset(Material::kMainTex), glm::vec2(0, 0));

    // A scroller works on its renderer's own material: the other rail does not move.
    a->GetMaterial()->SetTextureOffset(Material::kMainTex, {-0.13f, 0});
    EXPECT_TRUE(a->HasInstanceMaterial());
    // Once a renderer has its own material, SharedMaterial returns that one too, so edits through
    // it no longer reach the other renderers.
    EXPECT_EQ(a->SharedMaterial(), a->GetMaterial());
    // The instance copies the material's settings but points at the same texture object.
    EXPECT_EQ(a->GetMaterial()->GetTexture(), tex);
    EXPECT_EQ(b->SharedMaterial()->GetTextureOffset(Material::kMainTex), glm::vec2(0, 0));

    // Editing the shared material changes everyone still on it.
    b->SharedMaterial()->SetTexture(Material::kMainTex, Texture::Load("house/ice"));
    // Load returns the cached object that was just edited, so it shows the 256-wide ice texture.
    // The first renderer split off before the edit and keeps the 512-wide rail.
    EXPECT_EQ(Material::Load("rail")->GetTexture()->Width(), 256);
    EXPECT_EQ(a->GetMaterial()->GetTexture()->Width(), 512);
}

TEST_F(MaterialTest, FlashMaterialSwapsInAndOut) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "body", "components": [{"type": "MeshRenderer", "material": "rail"}]}]})"));
    auto* r = SceneManager::Get().Find("/body")->GetComponent<MeshRenderer>();
    // Holds the material itself, so the very same object can go back after the flash.
    const auto src = r->SharedMaterial();
    r->SetSharedMaterial(Material::Load("Materials/monhit"));
    EXPECT_EQ(r->GetColor(), glm::vec4(1, 0, 0, 1));
    r->SetSharedMaterial(src);
    EXPECT_EQ(r->SharedMaterial(), src);
    // Swapping shared materials and reading the colour must not make an instance. If they did, a
    // flash would leave the renderer cut off from later edits to the shared material.
    EXPECT_FALSE(r->HasInstanceMaterial());
}

TEST_F(MaterialTest, ColourGoesToTheInstanceAndCopiesGetTheirOwn) {
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "coin", "components": [{"type": "MeshRenderer", "material": "rail"}]}]})"));
    GameObject* coin = SceneManager::Get().Find("/coin");
    auto* r = coin->GetComponent<MeshRenderer>();
    r->SetColor({1, 1, 1, 0.5f});
    // SetColor worked on the renderer's own material, so the cached one keeps the alpha of 1 from
    // its file.
    EXPECT_FLOAT_EQ(Material::Load("rail")->Color().a, 1.0f);
    GameObject* copy = Instantiate(coin);
    auto* rc = copy->GetComponent<MeshRenderer>();
    EXPECT_FLOAT_EQ(rc->GetColor().a, 0.5f);  // starts on the original's look
    // Changing the copy is what shows the split: had the two shared one instance, the original's
    // alpha would now be 1 instead of 0.5.
    rc->SetColor({0, 1, 0, 1});
    EXPECT_FLOAT_EQ(r->GetColor().a, 0.5f);
    EXPECT_EQ(r->GetColor().g, 1.0f);
    EXPECT_NE(rc->GetMaterial(), r->GetMaterial());
}

TEST_F(MaterialTest, UnloadingUnusedAssetsKeepsWhatIsHeld) {
    const auto held = Material::Load("rail");
    // The returned handle is gone at the end of this statement, which leaves the cache as the
    // edited material's last holder.
    Material::Load("monhit")->SetColor({0, 0, 0, 1});  // edited, then nobody holds it
    UnloadUnusedAssets();
    // Getting the same pointer back shows that the unload left a held material in the cache and
    // didn't load a second one beside it.
    EXPECT_EQ(Material::Load("rail"), held);
    EXPECT_EQ(held->GetTexture(), Texture::Load("house/rail"));  // held through the material
    // Red is the colour in the file. Black here would mean that the edited material had survived
    // the unload.
    EXPECT_EQ(Material::Load("monhit")->Color(), glm::vec4(1, 0, 0, 1));  // read again
}

TEST_F(MaterialTest, BadContentDrawsWhiteWithAMessage) {
    m_Assets->Write("materials/broken.json", R"({"color": [1, 0]})");
    // The file exists but starts with another format's signature, which is a different failure
    // from the missing texture below.
    m_Assets->Write("textures/notpng.png", "GIF89a....................");
    // The capture spans the four loads and the scene, because the messages come out during
    // loading.
    testing::internal::CaptureStderr();
    const auto broken = Material::Load("broken");
    const auto missing = Material::Load("materials/nothing");
    const auto notPng = Texture::Load("notpng");
    const auto noTex = Texture::Load("textures/none.png");
    ASSERT_TRUE(LoadSceneFromText(R"({"objects": [
        {"name": "x", "components": [{"type": "MeshRenderer", "mesh": "teapot"}]}]})"));
    const std::string err = testing::internal::GetCapturedStderr();
    // The messages must name the file or mesh as well as the reason, so that someone editing
    // content can find the bad entry.
    for (const char* what :
         {"broken.json is malformed (color must be 4 numbers)", "nothing.json is missing",
          "notpng.png is not a readable PNG", "none.png is missing", "unknown mesh \"teapot\""}) {
        EXPECT_NE(err.find(what), std::string::npos) << what << " in " << err;
    }
    // A failed load returns a usable object, not null: a material falls back to white with no
    // texture, and a texture reports that it isn't valid. Callers can go on without a null check.
    EXPECT_EQ(broken->Color(), glm::vec4(1.0f));
    EXPECT_EQ(missing->GetTexture(), nullptr);
    EXPECT_FALSE(notPng->IsValid());
    EXPECT_FALSE(noTex->IsValid());
    auto* r = SceneManager::Get().Find("/x")->GetComponent<MeshRenderer>();
    // An unknown mesh name is dropped, not kept, so later code sees a renderer without a mesh.
    EXPECT_EQ(r->Mesh(), "");
    EXPECT_EQ(r->GetColor(), glm::vec4(1.0f));  // no material at all: white
    r->SetEnabled(false);
    EXPECT_FALSE(r->IsVisible());
}

}  // namespace
