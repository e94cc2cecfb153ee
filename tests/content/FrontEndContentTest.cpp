// The front-end scenes' content: every object the start-up and title scenes bind exists, every
// button reaches a script that answers its method, and every picture and text they name loads.
#include <map>
#include <memory>

#include "content/SceneFileFixture.h"
#include "definitions/TextLines.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Behaviour.h"
#include "platform/core/NameHash.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UISprite.h"
#include "scenes/SceneTitle.h"

namespace {

using engine::GameObject;

// Builds a scene from its content by name. A failed build is reported with the loader's error but
// does not stop the test, since a fatal assertion cannot be used in a function that returns a
// value; the caller then goes on with whatever was built.
std::unique_ptr<engine::Scene> Build(const std::string& name) {
    auto scene = std::make_unique<engine::Scene>(name);
    std::string error;
    EXPECT_TRUE(engine::SceneLoader::Build(*scene, name, error)) << error;
    return scene;
}

// Flattens the scene by walking the hierarchy under each root. The pointers belong to the scene,
// so the list must not be used after the scene is gone.
std::vector<GameObject*> AllObjects(const engine::Scene& scene) {
    std::vector<GameObject*> all;
    for (size_t i = 0; i < scene.RootCount(); ++i) {
        scene.Root(i)->ForEachInHierarchy([&](GameObject* g) { all.push_back(g); });
    }
    return all;
}

// Scene name to the absolute paths it must contain. All three tests below take their scenes from
// the keys, so a scene added here is also checked for its camera, its buttons and its pictures.
const std::map<std::string, std::vector<std::string>>& BoundPaths() {
    static const std::map<std::string, std::vector<std::string>> paths = {
        {"SceneInit",
         {"/SceneInit", "/MainCamera", "/SelectLang", "/LoadIcon", "/AdultPanel",
          "/SelectLang/name", "/SelectLang/prompt", "/SelectLang/ok/label"}},
        {"SceneChangeLang", {"/SceneChangeNation", "/MainCamera"}},
        {"SceneEnd", {"/SceneEnd", "/MainCamera"}},
        {"SceneTitle",
         {"/SceneTitle",
          "/UICamera",
          "/bgm",
          "/z_list",
          "/MainCamera/title_en",
          "/MainCamera/title_ko",
          "/MainCamera/title_cn",
          "/MainCamera/title_tw",
          "/MainCamera/PanelManager/Version",
          "/UICamera/PanelManager/titlename",
          "/UICamera/PanelManager/buttonlist/B_1",
          "/UICamera/PanelManager/buttonlist/B_2",
          "/UICamera/PanelManager/buttonlist/B_3",
          "/UICamera/PanelManager/buttonlist/B_5",
          "/UICamera/PanelManager/buttonlist/GooglePlayIn",
          "/UICamera/PanelManager/buttonlist/GooglePlayOut",
          "/UICamera/PanelManager/buttonlist/GoogleAchieve",
          "/UICamera/PanelManager/buttonlist/GoogleLeaderBoard/text",
          "/UICamera/PanelManager/buttonlist/RotateObject",
          "/UICamera/PanelManager/option/Return",
          "/UICamera/PanelManager/option/opt_bgm",
          "/UICamera/PanelManager/option/opt_eff",
          "/UICamera/PanelManager/option/opt_hq",
          "/UICamera/PanelManager/option/lang",
          "/UICamera/PanelManager/QuitPanel/msg_text",
          "/UICamera/PanelManager/QuitPanel/msg_c_1",
          "/UICamera/PanelManager/QuitPanel/msg_c_2",
          "/UICamera/PanelManager/AchievePanel/close",
          "/UICamera/PanelManager/MemoWindow",
          "/UICamera/PanelManager/ReviewWindow",
          "/UICamera/PanelManager/ReviewBonus",
          "/UICamera/PanelManager/LoadWindow"}},
    };
    return paths;
}

using FrontEndContent = EngineFixture;

TEST_F(FrontEndContent, EveryObjectTheScenesBindExists) {
    for (const auto& [name, paths] : BoundPaths()) {
        SCOPED_TRACE(name);
        const auto scene = Build(name);
        for (const std::string& path : paths) {
            // Not fatal, so one run lists all the missing paths of a scene instead of the first
            // one only.
            EXPECT_NE(scene->FindByPath(path, true), nullptr) << "missing " << path;
        }
        // Looked up for each scene on its own, because the tag and the component matter here and
        // not just the path. The check is fatal since the next lines use the pointer.
        GameObject* cam = scene->FindByPath("/MainCamera", true);
        ASSERT_NE(cam, nullptr);
        EXPECT_EQ(cam->Tag(), "MainCamera");
        EXPECT_NE(cam->GetComponent<engine::Camera>(), nullptr);
    }
}

TEST_F(FrontEndContent, EveryButtonReachesAScriptThatAnswersIt) {
    for (const auto& [name, paths] : BoundPaths()) {
        SCOPED_TRACE(name);
        const auto scene = Build(name);
        // Goes through the whole scene and not the bound paths, so a button that no list names is
        // checked as well.
        for (GameObject* g : AllObjects(*scene)) {
            auto* control = g->GetComponent<engine::UIControl>();
            if (!control) {
                continue;
            }
            GameObject* target = control->Target();
            ASSERT_NE(target, nullptr) << g->Path();
            bool answered = false;
            std::vector<engine::Behaviour*> scripts;
            // A target may carry several scripts, and one that knows the method is enough. The
            // method is looked up by the hash of its name, so a misspelt name in the content shows
            // up here as unanswered.
            target->GetComponents(scripts);
            for (auto* b : scripts) {
                answered = answered || b->HasMethod(engine::NameHash(control->Method()));
            }
            EXPECT_TRUE(answered) << g->Path() << ": nobody on " << target->Path() << " answers "
                                  << control->Method();
        }
    }
}

TEST_F(FrontEndContent, EveryPictureLoadsAndEveryLanguageHasItsTexts) {
    for (const auto& [name, paths] : BoundPaths()) {
        const auto scene = Build(name);
        for (GameObject* g : AllObjects(*scene)) {
            if (auto* sprite = g->GetComponent<engine::UISprite>()) {
                // Reads the sprite's "texture" field as text and loads what it names, so a wrong
                // file name fails with the scene, the object and the path in the message.
                for (const std::string& path : TextFields(*sprite).Get("texture")) {
                    EXPECT_TRUE(engine::Texture::Load(path)->IsValid())
                        << name << g->Path() << ": " << path;
                }
            }
        }
    }
    const auto names = TextLines::Load("lang", "lang");
    // Fatal, because reading the size of an empty optional would be undefined.
    ASSERT_TRUE(names.has_value());
    EXPECT_EQ(names->size(), 11u);
    const auto select = TextLines::Load("selectlang", "selectlang");
    ASSERT_TRUE(select.has_value());
    EXPECT_EQ(select->size(), 22u);
    // One round for each of the eleven language suffixes; "_ko", for example, asks for
    // "titletext_ko".
    for (const char* suffix :
         {"", "_ko", "_jp", "_cn", "_tw", "_ru", "_sp", "_fr", "_tr", "_de", "_id"}) {
        std::string used;
        const auto texts = TextLines::Load(std::string("titletext") + suffix, "", &used);
        ASSERT_TRUE(texts.has_value()) << suffix;
        // The loader reports which resource it really read. Without this comparison another
        // language's file could stand in for a missing one and still pass the count.
        EXPECT_EQ(used, std::string("titletext") + suffix);
        // The same number as TitleTexts::Count. With 13 lines TitleTexts::Load would drop the
        // translation and show English.
        EXPECT_EQ(texts->size(), 14u) << used;
    }
}

}  // namespace
