// The files the game scene names: materials, friction materials, textures, animation clips
// and sounds all exist and parse, and the clips the game plays by name are on their objects.
#include "content/SceneFileFixture.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipLibrary.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Texture.h"

using engine::Animation;
using engine::GameObject;
using engine::Resources;

namespace {

// "Materials/coin_q", "material/pm_bottom_ice" and "monhit" all name assets/materials/<name>.json.
std::string MaterialFile(std::string path) {
    // rfind with position 0 matches only at the start of the string, so a prefix further in is
    // left alone, and the break removes at most one. "Materials/coin_q" becomes "coin_q" and ends
    // as "materials/coin_q.json"; "monhit" matches no prefix and becomes "materials/monhit.json".
    // The order of the prefixes does not matter, since none of them is the start of another.
    for (const char* prefix : {"Materials/", "materials/", "material/"}) {
        if (path.rfind(prefix, 0) == 0) {
            path.erase(0, std::string_view(prefix).size());
            break;
        }
    }
    return "materials/" + path + ".json";
}

::testing::AssertionResult RenderMaterialLoads(const std::string& path) {
    // Checks in stages: the file exists, it parses, its main texture loads. The first stage that
    // fails returns a message naming the file, which the caller's EXPECT_TRUE prints beside its
    // own text.
    const std::string file = MaterialFile(path);
    const auto bytes = Resources::LoadBytes(file);
    if (!bytes) {
        return ::testing::AssertionFailure() << path << ": no " << file;
    }
    std::string error;
    auto m = engine::Material::Parse(*bytes, path, error);
    if (!m) {
        return ::testing::AssertionFailure() << file << ": " << error;
    }
    // A material without a main texture is complete once it parses, so it passes here and the
    // texture is looked at only when one is named.
    if (m->HasTexture(engine::Material::kMainTex) == false) {
        return ::testing::AssertionSuccess();
    }
    if (!m->GetTexture()->IsValid()) {
        return ::testing::AssertionFailure()
               << file << ": texture " << m->GetTexture()->Path() << " does not load";
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FrictionMaterialLoads(const std::string& path) {
    // Friction materials share the folder and naming of the render materials but go through their
    // own parser, so the caller must know which kind a path means.
    const std::string file = MaterialFile(path);
    const auto bytes = Resources::LoadBytes(file);
    if (!bytes) {
        return ::testing::AssertionFailure() << path << ": no " << file;
    }
    std::string error;
    if (!engine::PhysicMaterial::Parse(*bytes, path, error)) {
        return ::testing::AssertionFailure() << file << ": " << error;
    }
    return ::testing::AssertionSuccess();
}

using GameSceneResources = SceneFileFixture;

// Reads the "material" field of every component in the scene. The field name is the same for both
// kinds of material, so the component's type picks the check: on a collider it names a friction
// material, on anything else a render material.
TEST_F(GameSceneResources, EveryMaterialTheSceneNamesLoads) {
    int named = 0;
    for (GameObject* g : AllObjects()) {
        for (size_t i = 0; i < g->ComponentCount(); ++i) {
            engine::Component* c = g->ComponentAt(i);
            TextFields fields(*c);
            const bool friction = dynamic_cast<engine::Collider*>(c) != nullptr;
            for (const std::string& path : fields.Get("material")) {
                ++named;
                if (friction) {
                    EXPECT_TRUE(FrictionMaterialLoads(path)) << g->Path();
                } else {
                    EXPECT_TRUE(RenderMaterialLoads(path)) << g->Path() << " " << c->TypeName();
                }
            }
        }
    }
    // Guards against an empty pass: if no component yielded a "material" field, the loops above
    // would check nothing and still succeed.
    EXPECT_GT(named, 0);
}

TEST_F(GameSceneResources, EveryTextureTheSceneNamesLoads) {
    for (GameObject* g : AllObjects()) {
        for (size_t i = 0; i < g->ComponentCount(); ++i) {
            TextFields fields(*g->ComponentAt(i));
            for (const std::string& path : fields.Get("texture")) {
                EXPECT_TRUE(engine::Texture::Load(path)->IsValid()) << g->Path() << ": " << path;
            }
        }
    }
}

// These paths are listed by hand because the scene walks above see only what component fields
// name. A path that code loads by itself has to be added here to be covered.
TEST_F(GameSceneResources, MaterialsAndTexturesTheGameLoadsByPathExist) {
    for (const char* path :
         {"Materials/coin_2coin", "Materials/coin_10xp", "Materials/coin_30xp",
          "Materials/coin_wall", "Materials/coin_shower", "Materials/coin_ice", "Materials/coin_q",
          "Materials/coin_5coin", "Materials/coin_10coin", "Materials/monhit"}) {
        EXPECT_TRUE(RenderMaterialLoads(path));
    }
    EXPECT_TRUE(FrictionMaterialLoads("material/pm_bottom_ice"));
    EXPECT_TRUE(engine::Texture::Load("house/ice")->IsValid()) << "the frozen floor's texture";
    // The floor's own texture is what the ice replaces and gives back.
    GameObject* bottom = Find("/house/bottom");
    // The ASSERTs stop the test before a null pointer is dereferenced in the lines that follow.
    ASSERT_NE(bottom, nullptr);
    auto* renderer = bottom->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->SharedMaterial(), nullptr);
    EXPECT_TRUE(renderer->SharedMaterial()->HasTexture(engine::Material::kMainTex));
    EXPECT_NE(bottom->GetComponent<engine::Collider>(), nullptr) << "the floor's friction";
}

// Joins each player's single "clip" with its "clips" list, loads them all and resolves every
// curve's path from the object that holds the player. An empty curve path means that object
// itself, so it needs no child lookup.
TEST_F(GameSceneResources, EveryClipLoadsAndAnimatesObjectsThatExist) {
    int clips = 0;
    for (GameObject* g : AllObjects()) {
        auto* anim = g->GetComponent<Animation>();
        if (!anim) {
            continue;
        }
        TextFields fields(*anim);
        std::vector<std::string> paths = fields.Get("clip");
        const auto more = fields.Get("clips");
        paths.insert(paths.end(), more.begin(), more.end());
        for (const std::string& path : paths) {
            ++clips;
            auto clip = engine::ClipLibrary::Load(path);
            // A missing clip ends the whole test, since its curves are read next; a missing curve
            // target is only recorded, so one run reports them all.
            ASSERT_NE(clip, nullptr) << g->Path() << ": clip " << path;
            for (const engine::ClipCurve& curve : clip->Curves()) {
                EXPECT_TRUE(curve.path.empty() || g->FindChild(curve.path))
                    << path << " animates " << curve.path << ", which " << g->Path()
                    << " does not have";
            }
        }
    }
    EXPECT_GT(clips, 0);
}

TEST_F(GameSceneResources, ClipsTheGamePlaysByNameAreOnTheirObjects) {
    struct Case {
        std::string path;
        std::string defaultClip;  // empty: any
        std::vector<std::string> clips;
    };
    // An empty clip list checks the default clip alone, as for "/house/pusher", which the physics
    // tests start with a Play() that names no clip. "/house/side" is the reverse: its clips are
    // played by name, so its default is left open.
    std::vector<Case> cases = {
        {"/coin", "coin_ani", {"coin_ani", "coin_5coin", "coin_big"}},
        {"/house/side", "", {"side_up", "side_dn"}},
        {"/house/pusher", "pusher", {}},
        {"/house/flower1", "flower", {}},
        {"/house/flower2", "flower", {}},
    };
    for (const std::string& mon : Numbered("/mon_", 0, 9)) {
        cases.push_back({mon, "idle", {"idle", "walk", "hit", "die"}});
    }
    for (const Case& c : cases) {
        GameObject* g = Find(c.path);
        ASSERT_NE(g, nullptr) << c.path;
        auto* anim = g->GetComponent<Animation>();
        ASSERT_NE(anim, nullptr) << c.path << " has no animation player";
        for (const std::string& name : c.clips) {
            EXPECT_TRUE(anim->HasClip(name)) << c.path << " lacks clip \"" << name << "\"";
        }
        // Needed even after the loop above, which makes no HasClip call when the case lists no
        // clips; the result is ignored.
        anim->HasClip("");  // loads the clips, which names the default
        if (!c.defaultClip.empty()) {
            EXPECT_EQ(anim->DefaultClipName(), c.defaultClip) << c.path;
        }
    }
}

TEST_F(GameSceneResources, EverySoundObjectPlaysAClipThatExists) {
    std::vector<GameObject*> sounds;
    for (const char* root : {"/z_list", "/bgm", "/bossbgm"}) {
        GameObject* g = Find(root);
        ASSERT_NE(g, nullptr) << root;
        g->ForEachInHierarchy([&](GameObject* o) {
            if (o->GetComponent<engine::AudioSource>()) {
                sounds.push_back(o);
            }
        });
    }
    // A lower bound, so adding sounds keeps the test passing while dropping below 51 fails it.
    EXPECT_GE(sounds.size(), 51u);
    for (GameObject* g : sounds) {
        TextFields fields(*g->GetComponent<engine::AudioSource>());
        const auto clip = fields.Get("clip");
        // Exactly one clip is required, because clip[0] is read next.
        ASSERT_EQ(clip.size(), 1u) << g->Path();
        // A length above zero stands for a clip that loaded and holds sound.
        EXPECT_GT(engine::AudioClip::Load(clip[0])->Length(), 0.0f) << g->Path() << ": " << clip[0];
    }
    // Both roots were already found by the first loop, whose ASSERT would have ended the test, so
    // Find is dereferenced directly here.
    for (const char* music : {"/bgm", "/bossbgm"}) {
        auto* source = Find(music)->GetComponent<engine::AudioSource>();
        ASSERT_NE(source, nullptr) << music;
        EXPECT_TRUE(source->Loop()) << music;
    }
    EXPECT_GT(engine::AudioClip::Load("sound/s_touch")->Length(), 0.0f) << "the button click";
}

}  // namespace
