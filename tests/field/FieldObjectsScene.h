/*
 * Builds a small playable field for each test: it writes content files, loads a scene from
 * generated JSON and wires a game manager to the objects in it. SetUp does this in that order,
 * because the scene names the files and Bind finds objects by their scene paths. Tests then act
 * through GM() and User(), move time forward with Seconds and read the outcome through the small
 * query helpers. The names in SceneJson and the paths in Bind have to stay in step, since a
 * renamed node would leave a null pointer in the manager.
 */
#pragma once
// A small cabinet for the monster, boss and item tests: the rail with ten monster templates, the
// life-bar template, the side walls, the floor, the figure templates, the timed-item icons and
// the owned-item list of the play panel, bound to a game manager the way its game start binds
// them. The game manager's own frame update is off, so queued coins stay in the queue where the
// tests read them.
#include <filesystem>
#include <string>

#include "definitions/GlobalData.h"
#include "field/BottomScript.h"
#include "field/GameManager.h"
#include "field/Monster.h"
#include "field/SideController.h"
#include "platform/anim/Animation.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/time/Time.h"
#include "profile/ProfileFixture.h"
#include "profile/UserInfo.h"
#include "support/AssetsDir.h"
#include "ui/ItemIconScript.h"
#include "ui/MsgScript.h"
#include "ui/MyItemListScript.h"

class FieldObjectsScene : public ProfileFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    // Content is written before the scene is loaded, because the scene refers to clips and
    // materials by path. The ASSERT lines return from SetUp on failure, so Bind does not run
    // without a scene or a user.
    void SetUp() override {
        ProfileFixture::SetUp();
        m_Assets = std::make_unique<AssetsDir>("field");
        // Real text tables are used alongside the generated content. Called without options,
        // std::filesystem::copy takes the files directly inside "text" but does not descend into
        // its subfolders.
        std::filesystem::copy(std::filesystem::path(PUSHER_SOURCE_ASSETS) / "text",
                              m_Assets->Root() / "text");
        WriteContent();
        // Three times 9.81, so things fall faster than under normal gravity. Waiting times in the
        // tests depend on it: a fall of 20 takes sqrt(40 / 29.43), about 1.17 seconds.
        engine::Physics::SetGravity({0.0f, -29.43f, 0.0f});
        ASSERT_TRUE(LoadSceneFromText(SceneJson()));
        GlobalData::GetManager();
        m_User = UserInfo::Manager;
        ASSERT_NE(m_User, nullptr);
        Bind();
    }

    // Undoes SetUp in reverse: this class lets go of its assets first, then the base cleans up the
    // profile.
    void TearDown() override {
        m_Assets.reset();
        ProfileFixture::TearDown();
    }

    GameManager& GM() { return *m_GM; }
    UserInfo& User() { return *m_User; }
    static engine::GameObject* Find(std::string_view path) {
        // The true argument includes inactive objects. Bind needs that, because the monster,
        // figure and life-bar templates are all inactive in the scene.
        return engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    }
    template <class T>
    static T* Get(std::string_view path) {
        // Gives null both when the path is missing and when the object lacks the component, so a
        // caller cannot tell the two apart.
        engine::GameObject* g = Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    // The one-line message on screen now, empty when none.
    std::string Message() const {
        return m_GM->m_msgobj->m_bShow ? m_GM->m_msgobj->Text() : std::string();
    }
    static float Now() { return static_cast<float>(engine::Time::GameTime()); }
    // Turns seconds into whole frames. The added 0.5 rounds to the nearest frame, as the cast
    // alone would drop a frame whenever the division lands just under a whole number: 0.5 seconds
    // gives 30 frames and 1.4 gives 84.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    // A monster of one kind in a rail slot, as AddMonster makes it.
    Monster* PlaceMonster(int slot, int kind, float x) {
        // The kind is also the index into m_monarray, so it picks the template to copy. The
        // template itself stays unchanged and can be copied again for another slot.
        engine::GameObject* copy = engine::Instantiate(GM().m_monarray[static_cast<size_t>(kind)]);
        Monster* mon = copy->GetComponent<Monster>();
        // Only the pointer in the slot is replaced. A monster that stood there before stays in the
        // scene, and a test that wants it gone has to remove it first.
        GM().m_monlist[static_cast<size_t>(slot)] = mon;
        mon->Birth(slot, kind, {x, GameManager::mon_starty, GameManager::mon_startz},
                   GM().m_monlife, GM().m_hitmaterial);
        return mon;
    }
    static std::string PlayingClip(engine::GameObject* g) {
        auto* anim = g->GetComponent<engine::Animation>();
        return anim ? std::string(anim->PlayingClip()) : std::string();
    }
    int NormalQueued() const { return m_GM->NormalQueueCount(); }
    static int RailMonstersInSlot(int slot) {
        int n = 0;
        // Counts objects in the scene instead of reading m_monlist, so two monsters left in one
        // slot show up as 2. Templates are not counted because they are inactive, and the null
        // test comes first because most objects have no Monster.
        engine::SceneManager::Get().ForEachObject([&](engine::GameObject* g) {
            const Monster* m = g->GetComponent<Monster>();
            n += m && g->ActiveSelf() && !g->IsDestroyed() && m->m_slot == slot ? 1 : 0;
        });
        return n;
    }

private:
    void WriteContent() {
        // Writes a clip with a single rotation key, so nothing visibly moves. What matters to the
        // tests is the name, the length and whether it loops.
        auto clip = [&](const std::string& name, float length, const char* wrap) {
            m_Assets->Write(
                "clips/test/" + name + ".json",
                R"({"name": ")" + name + R"(", "wrap": ")" + wrap + R"(", "length": )" +
                    std::to_string(length) +
                    R"(, "curves": [{"property": "rotation", "keys": [[0, 0, 0, 0]]}]})");
        };
        clip("idle", 1.0f, "loop");
        clip("walk", 1.0f, "loop");
        // The "once" clips come to an end, which is what lets a test wait for whatever follows
        // them: half a second for "die" or the side walls, 0.3 for "hit".
        clip("hit", 0.3f, "once");
        clip("die", 0.5f, "once");
        clip("side_up", 0.5f, "once");
        clip("side_dn", 0.5f, "once");
        m_Assets->Write("materials/monhit.json", R"({"color": [1, 0.2, 0.2, 1]})");
        m_Assets->Write("materials/mon.json", R"({"mainTexture": "mon/skin"})");
        m_Assets->Write("materials/floor.json", R"({"mainTexture": "house/floor"})");
        m_Assets->Write("materials/pm_bottom.json", R"({"dynamicFriction": 0.3})");
        // Fifteen times less friction than pm_bottom, so the two floor materials differ in effect
        // as well as in name.
        m_Assets->Write("materials/pm_bottom_ice.json", R"({"dynamicFriction": 0.02})");
        // PNG signature and IHDR: all a headless texture reads.
        const std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0",
                              29);
        // The image bytes were given an explicit length because they contain zeros, and a plain C
        // string would have ended at the first one.
        m_Assets->Write("textures/house/floor.png", png);
        m_Assets->Write("textures/house/ice.png", png);
        m_Assets->Write("textures/mon/skin.png", png);
    }

    static std::string Icon(const std::string& name) {
        // Returns the object without a comma, so the caller has to put one between icons.
        return R"({"name": ")" + name +
               R"(", "components": [{"type": "UISprite"}, {"type": "ItemIconScript"}]})";
    }

    // Assembles the scene from repeated parts. Monsters, figures and hearts each end in a comma
    // because something always follows them in the same array.
    static std::string SceneJson() {
        std::string monsters;
        std::string figures;
        for (int i = 0; i < 10; ++i) {
            const std::string n = std::to_string(i);
            // The template is inactive so that it does not act as a monster on the rail. Its
            // collider is a trigger on the child "body", while Animation and Monster sit on the
            // root.
            monsters += R"({"name": "mon_)" + n + R"(", "active": false, "components": [
                {"type": "Animation", "clip": "clips/test/idle", "clips": ["clips/test/walk",
                 "clips/test/hit", "clips/test/die"]},
                {"type": "Monster"}],
              "children": [
                {"name": "body", "components": [{"type": "MeshRenderer", "mesh": "sphere",
                  "material": "Materials/mon"}, {"type": "SphereCollider", "radius": 0.8,
                  "isTrigger": true}]},
                {"name": "crown"}, {"name": "hat"}]},)";
            // Unlike the monsters, a figure has a solid box and a rigid body on its root, so that
            // it can fall and land.
            figures += R"({"name": "sm)" + n + R"(", "active": false, "components": [
                {"type": "RigidBody", "mass": 1}, {"type": "BoxCollider", "size": [0.8, 1, 0.8]},
                {"type": "FigureMonster"}],
              "children": [{"name": "crown"}, {"name": "hat"}]},)";
        }
        std::string hearts;
        for (int i = 0; i < 5; ++i) {
            hearts += R"({"name": "h_slot)" + std::to_string(i) + R"("},)";
        }
        std::string labels;
        for (int i = 0; i < 8; ++i) {
            // The labels fill a whole array, so the comma goes before each one except the first. A
            // trailing comma would make the JSON invalid.
            labels += std::string(i ? "," : "") + R"({"name": "t_i_)" + std::to_string(i) +
                      R"(", "components": [{"type": "UILabel"}]})";
        }
        return R"({"objects": [)" + monsters + figures + R"(
            {"name": "GameManager", "components": [{"type": "GameManager"}]},
            {"name": "monlife", "active": false, "position": [0, 1.5, 0],
             "components": [{"type": "UIProgressBar"}]},
            {"name": "house", "children": [
                {"name": "rail"},
                {"name": "side", "components": [
                    {"type": "Animation", "clip": "clips/test/side_up", "clips": ["clips/test/side_dn"],
                     "playAutomatically": false},
                    {"type": "SideController"}]},
                {"name": "bottom", "position": [0, -0.5, 2], "components": [
                    {"type": "BoxCollider", "size": [8, 1, 16], "material": "pm_bottom"},
                    {"type": "MeshRenderer", "mesh": "box", "material": "Materials/floor"},
                    {"type": "BottomScript", "m_itemtimescript": "/UICamera/PanelManager/PlayPanel/h_i_ice"}]}]},
            {"name": "UICamera", "children": [{"name": "PanelManager", "children": [
                {"name": "PlayPanel", "children": [)" +
               hearts + Icon("h_i_wall") + "," + Icon("h_i_ice") + "," + Icon("h_i_ms") + "," +
               Icon("h_i_dc") + "," + Icon("h_i_un") + "," + Icon("h_i_ds") + R"(,
                    {"name": "evt_bossmode", "active": false, "position": [0, 85, 0]},
                    {"name": "t_msg", "components": [{"type": "UILabel"}, {"type": "MsgScript"}]},
                    {"name": "a_r", "children": [{"name": "u_myitem", "children": [
                        {"name": "u_myitemlist", "components": [{"type": "MyItemListScript"}],
                         "children": [)" +
               labels + R"(]}]}]}]}]}]}]})";
    }

    // What the game start binds for the monsters and the items.
    void Bind() {
        m_GM = GameManager::GetManager();
        // Has to come before the frame run at the end of Bind, which would otherwise include the
        // manager's own update.
        m_GM->SetEnabled(false);
        m_GM->m_spUserInfo = m_User;
        m_GM->m_status = eGameManagerStatus::GamePlay;
        for (int i = 0; i < 10; ++i) {
            // Array position equals the number in the name, so a monster kind or figure index
            // leads straight to its template.
            m_GM->m_monarray[static_cast<size_t>(i)] = Find("/mon_" + std::to_string(i));
            m_GM->m_figarray[static_cast<size_t>(i)] = Find("/sm" + std::to_string(i));
        }
        m_GM->m_monlife = Find("/monlife");
        m_GM->m_hitmaterial = engine::Material::Load("Materials/monhit");
        m_GM->m_bottomctrl = Get<BottomScript>("/house/bottom");
        m_GM->m_sidectrl = Get<SideController>("/house/side");
        // Init is called by hand once the controller is bound, and before the first frame runs.
        m_GM->m_sidectrl->Init();
        const std::string panel = "/UICamera/PanelManager/PlayPanel/";
        for (int i = 0; i < 5; ++i) {
            m_GM->m_heartarray[static_cast<size_t>(i)] = Find(panel + "h_slot" + std::to_string(i));
        }
        m_GM->m_bossmodetext = Find(panel + "evt_bossmode");
        m_GM->m_myitemlistscript = Get<MyItemListScript>(panel + "a_r/u_myitem/u_myitemlist");
        m_GM->m_msgobj = Get<MsgScript>(panel + "t_msg");
        m_GM->m_shotcoin_cannum = m_GM->m_shotcoin_canmax = 4;
        // Left to the end so that scripts which reach for the manager in their first frame find it
        // fully bound.
        Frames(1, kFrame);  // every script's first frame
    }

    std::unique_ptr<AssetsDir> m_Assets;
    // Both pointers are only borrowed. SetUp fills them in for each test, and nothing here deletes
    // them.
    GameManager* m_GM = nullptr;
    UserInfo* m_User = nullptr;
};
