// The game scene's content: every object the game binds by path or name exists, with the layer
// and tag the game relies on. A missing object fails here, naming it, instead of crashing a game.
#include <map>
#include <set>

#include "content/SceneFileFixture.h"
#include "field/BottomScript.h"
#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIControl.h"
#include "scenes/SceneGameWithPuzzle.h"
#include "ui/ItemIconScript.h"

using engine::GameObject;

namespace {

// Both paths are written out in full, so a renamed panel manager has to be changed in the two of
// them.
constexpr const char* kPlayPanel = "/UICamera/PanelManager/PlayPanel";
constexpr const char* kPanelManager = "/UICamera/PanelManager";
// Layers are kept as indices, as Layer() returns them. A camera mask needs the bit instead: layer
// 9 is 1u << 9, or 512.
constexpr int kTouchLayer = 8;
constexpr int kUiLayer = 9;

void Append(std::vector<std::string>& to, const std::vector<std::string>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

// Objects of the field the game manager, the field objects and the scene controller look up.
std::vector<std::string> FieldPaths() {
    std::vector<std::string> p = {
        "/house",       "/house/bottom",   "/house/side",
        "/house/rail",  "/house/flower1",  "/house/flower2",
        "/coin",        "/shotheart",      "/jewel",
        "/monlife",     "/jewelmachine",   "/cloudgroup",
        "/bgm",         "/bossbgm",        "/z_list",
        "/GameManager", "/jackpot_camera", "/jackpot_camera/jackpotmachine/jackpot"};
    // Each monster is listed with the children it must have: "/mon_3" and "/crown" give
    // "/mon_3/crown".
    for (const std::string& mon : Numbered("/mon_", 0, 9)) {
        for (const char* part : {"", "/body", "/crown", "/hat"}) {
            p.push_back(mon + part);
        }
    }
    // Figures wear the same crown and hat as the monsters, but no body is asked of them.
    for (const std::string& fig : Numbered("/sm", 0, 9)) {
        for (const char* part : {"", "/crown", "/hat"}) {
            p.push_back(fig + part);
        }
    }
    Append(p, Numbered("/g", 1, 8, "", 3));
    return p;
}

// Children of the play panel bound at game start and by the items, levels and boss time.
std::vector<std::string> PlayPanelChildren() {
    // Paths relative to the play panel. UiPaths puts the panel in front, so "u_lvback/u_lv" is
    // looked up as "/UICamera/PanelManager/PlayPanel/u_lvback/u_lv".
    std::vector<std::string> c = {"scr_coindrop",
                                  "t_monhit",
                                  "evt_bossmode",
                                  "evt_levelup",
                                  "t_msg",
                                  "h_empty",
                                  "puzzlehit",
                                  "a_l_t/t_cointime",
                                  "a_l/u_jackpot",
                                  "a_r/u_myitem",
                                  "a_r/u_myitem/u_myitemlist",
                                  "a_l_t/b_coin/us_coin",
                                  "a_l_t/b_coin/dcevt",
                                  "a_l_t/b_coin/dcevt/evttime",
                                  "a_r_t/b_cash/us_cash",
                                  "u_lvback/u_lv",
                                  "u_lvback/u_lv/us_level",
                                  "h_i_wall",
                                  "h_i_un",
                                  "h_i_ms",
                                  "h_i_ds",
                                  "h_i_dc"};
    Append(c, Numbered("h_slot", 0, 4));
    Append(c, Numbered("a_l_t/payflier", 0, 11));
    Append(c, Numbered("a_r/u_myitem/u_myitemlist/t_i_", 0, 7));
    return c;
}

// Joins the panels and the message window's parts with the play panel's children, all as absolute
// paths ready for Find.
std::vector<std::string> UiPaths() {
    std::vector<std::string> p = {"/UICamera",
                                  kPanelManager,
                                  kPlayPanel,
                                  "/UICamera/PanelManager/MsgPanel",
                                  "/UICamera/PanelManager/MsgPanel/msg_text",
                                  "/UICamera/PanelManager/MsgPanel/msg_c_1",
                                  "/UICamera/PanelManager/MsgPanel/msg_c_2",
                                  "/UICamera/PanelManager/MsgPanel/msgback"};
    for (const std::string& child : PlayPanelChildren()) {
        p.push_back(std::string(kPlayPanel) + "/" + child);
    }
    return p;
}

// Every effect sound the game plays by name: one object each below "/z_list".
std::vector<std::string> SoundNames() {
    // Bare object names, not paths: the sound test counts them anywhere below the root, so a sound
    // may sit at any depth.
    std::vector<std::string> s = {
        "refillcoin",    "coindrop", "5coin",       "bigcoin",   "shot",        "doubleshot",
        "multishot",     "nocoin",   "fallfront",   "getitem",   "dropitem",    "dropfigure",
        "getfigure",     "getboss",  "monexp",      "bossmode",  "useitem",     "sideup",
        "sidedn",        "levelup",  "puzzlestart", "puzzlehit", "jackpotmode", "rouletterot",
        "jackpotresult", "curopen",  "curclose"};
    Append(s, Numbered("hitmon", 0, 9));
    Append(s, Numbered("combo", 0, 11));
    return s;
}

// Lists root's hierarchy as pointers the scene still owns. Root must not be null, so the tests
// assert it first. Root itself can be in the list, which matters where names are counted.
std::vector<GameObject*> Subtree(GameObject* root) {
    std::vector<GameObject*> all;
    root->ForEachInHierarchy([&](GameObject* g) { all.push_back(g); });
    return all;
}

using GameSceneContent = SceneFileFixture;

TEST_F(GameSceneContent, EveryObjectBoundByPathExists) {
    std::vector<std::string> paths = FieldPaths();
    Append(paths, UiPaths());
    // Each path is checked without stopping, so a single run names everything that is missing.
    for (const std::string& path : paths) {
        EXPECT_NE(Find(path), nullptr) << "missing " << path;
    }
}

TEST_F(GameSceneContent, ObjectsFoundByNameExistOnceWhereTheGameSearches) {
    // The scene controller searches the panel manager's subtree by name.
    GameObject* panels = Find(kPanelManager);
    ASSERT_NE(panels, nullptr);
    std::map<std::string, int> counts;
    for (GameObject* g : Subtree(panels)) {
        // Counts how often a name occurs in the subtree. A search by name cannot tell two objects
        // with the same name apart, so one is the only good count.
        ++counts[g->Name()];
    }
    for (const char* name : {"ShopPanel", "MenuPanel", "JackPanel", "MsgPanel", "cur_l", "cur_r",
                             "evt_jackpot", "evt_rolle"}) {
        // A name that was never met reads as 0 from the map, so this catches a missing object as
        // well as a doubled one.
        EXPECT_EQ(counts[name], 1) << name << " below " << kPanelManager;
    }
    // Paying out is decided by the detector's name: exactly one front edge.
    EXPECT_EQ(AllNamed("hit_ok").size(), 1u) << "the front-edge detector \"hit_ok\"";
    // Names the field tells objects apart by must not be taken by the scene's own objects.
    for (const char* name : {"neo", "gitm", "figure"}) {
        EXPECT_TRUE(AllNamed(name).empty()) << "a scene object named " << name;
    }
    for (const std::string& mon : Numbered("/mon_", 0, 9)) {
        GameObject* m = Find(mon);
        ASSERT_NE(m, nullptr) << mon;
        int bodies = 0;
        for (GameObject* g : Subtree(m)) {
            // The comparison adds 1 for a match and 0 otherwise. Crowns, hats and other children
            // therefore do not count, however deep they are.
            bodies += g->Name() == "body";
        }
        EXPECT_EQ(bodies, 1) << mon << " needs exactly one \"body\" for shots to hit";
    }
}

TEST_F(GameSceneContent, TouchRaysMeetOnlyTheTouchAreasAndTheUi) {
    // Layer 8 is what the touch test casts against; anything else there would steal the aim.
    std::set<std::string> onTouchLayer;
    std::vector<GameObject*> uiObjects;
    GameObject* uiRoot = Find("/UICamera");
    ASSERT_NE(uiRoot, nullptr);
    for (size_t i = 0; i < GetScene().RootCount(); ++i) {
        for (GameObject* g : Subtree(GetScene().Root(i))) {
            // Gathers paths and judges them after the loop, so the failure shows the whole set: a
            // stray object on the layer appears beside the two areas, and a lost area is absent.
            if (g->Layer() == kTouchLayer) {
                onTouchLayer.insert(g->Path());
            }
            // The root is tested separately from its descendants, so the UI camera's own object
            // must be on the UI layer too. The comparison works both ways: a control on another
            // layer fails, and so does a field object on layer 9.
            const bool inUi = g == uiRoot || g->IsDescendantOf(uiRoot);
            // The UI ray (layer 9) must see the controls and nothing of the field.
            EXPECT_EQ(g->Layer() == kUiLayer, inUi) << g->Path() << " on layer " << g->Layer();
        }
    }
    // Exact equality, so both areas must be on the layer and nothing else may be.
    EXPECT_EQ(onTouchLayer, (std::set<std::string>{"/toucharea", "/targetarea"}));
}

TEST_F(GameSceneContent, EverySoundHasOneObjectBelowTheSoundRoot) {
    GameObject* root = Find("/z_list");
    ASSERT_NE(root, nullptr);
    std::map<std::string, int> counts;
    for (GameObject* g : Subtree(root)) {
        // The root is only the container and must not count as a sound.
        if (g != root) {
            ++counts[g->Name()];
        }
    }
    for (const std::string& name : SoundNames()) {
        EXPECT_EQ(counts[name], 1) << "sound \"" << name << "\" below /z_list";
    }
    // Covers the names SoundNames does not list: an extra sound is allowed, but not two under one
    // name. Names the loop above looked up in vain stand at 0 here and pass, as they have already
    // been reported.
    for (const auto& [name, n] : counts) {
        EXPECT_LE(n, 1) << "sound name \"" << name << "\" occurs " << n << " times";
    }
}

TEST_F(GameSceneContent, CamerasAndTemplatesStartAsTheGameExpects) {
    GameObject* main = Find("/MainCamera");
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Tag(), "MainCamera");
    // Templates are looked up among active objects and hidden by the game itself at start.
    std::vector<std::string> templates = {"/coin", "/shotheart", "/jewel", "/monlife"};
    Append(templates, Numbered("/mon_", 0, 9));
    Append(templates, Numbered("/sm", 0, 9));
    Append(templates, Numbered("/g", 1, 8, "", 3));
    for (const std::string& path : templates) {
        GameObject* t = Find(path);
        ASSERT_NE(t, nullptr) << path;
        // These paths name root objects, so no parent can switch them off and their own flag
        // decides whether they are active.
        EXPECT_TRUE(t->ActiveSelf()) << path;
    }
}

TEST_F(GameSceneContent, TheControllersSceneFieldsPointAtWhatItNeeds) {
    GameObject* owner = Find("/SceneGame");
    ASSERT_NE(owner, nullptr);
    auto* scene = owner->GetComponent<SceneGameWithPuzzle>();
    ASSERT_NE(scene, nullptr) << "the scene controller";
    // Gives null both for an empty reference and for an object without a camera, so one assertion
    // covers the two cases and the lines after it may use the reference freely.
    auto camera = [](const engine::ObjectRef& r) {
        return r.Get() ? r.Get()->GetComponent<engine::Camera>() : nullptr;
    };
    ASSERT_NE(camera(scene->m_maincamera), nullptr);
    EXPECT_EQ(scene->m_maincamera.Get()->Tag(), "MainCamera");
    // The main camera must leave the UI layer out, or it would draw the controls a second time
    // from the field's point of view.
    EXPECT_FALSE(camera(scene->m_maincamera)->SeesLayer(kUiLayer));
    ASSERT_NE(camera(scene->m_uicamera), nullptr);
    // Compares the whole mask, not one bit: the UI camera must see layer 9 and no other, so the
    // mask is exactly 512.
    EXPECT_EQ(camera(scene->m_uicamera)->CullingMask(), 1u << kUiLayer);
    // Having a camera is not enough. The field must point at the very object the paths above start
    // from, or the checks on that subtree would say nothing about the camera in use.
    EXPECT_EQ(scene->m_uicamera.Get(), Find("/UICamera"));
    ASSERT_NE(camera(scene->m_jpotcamera), nullptr);
    EXPECT_EQ(scene->m_jpotcamera.Get(), Find("/jackpot_camera"));

    GameObject* pusher = scene->m_pusher.Get();
    ASSERT_NE(pusher, nullptr);
    auto* anim = pusher->GetComponent<engine::Animation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->HasClip("pusher"));
    // The clip must exist and also be the default one; a clip that is present under the right name
    // but not the default would pass the check before this.
    EXPECT_EQ(anim->DefaultClipName(), "pusher");
    EXPECT_TRUE(anim->AnimatePhysics()) << "the stroke must move inside the physics step";
    ASSERT_NE(pusher->GetComponent<engine::RigidBody>(), nullptr);
    // A kinematic body follows its animation and pushes what it meets without being pushed back. A
    // dynamic one would be slowed or shifted by the coins' weight.
    EXPECT_TRUE(pusher->GetComponent<engine::RigidBody>()->IsKinematic());

    // Loops over pointers so that the controller's own fields are read, not copies of them in the
    // list.
    for (const engine::ObjectRef* area : {&scene->m_toucharea, &scene->m_targetarea}) {
        ASSERT_NE(area->Get(), nullptr);
        EXPECT_EQ(area->Get()->Layer(), kTouchLayer) << area->Get()->Path();
        auto* c = area->Get()->GetComponent<engine::Collider>();
        ASSERT_NE(c, nullptr) << area->Get()->Path();
        EXPECT_TRUE(c->IsTrigger()) << area->Get()->Path() << " must push nothing if left on";
    }
    // Two fields set to the same object would pass every check in the loop, yet the aim needs two
    // separate areas.
    EXPECT_NE(scene->m_toucharea.Get(), scene->m_targetarea.Get());
}

// Checks that the floor's icon reference is set, carries the icon script and lies somewhere below
// the play panel, then that it is none of the five icons bound by name.
TEST_F(GameSceneContent, TheFloorTimesItsIceWithAnIconOfThePlayPanel) {
    auto* floor = Find("/house/bottom")->GetComponent<BottomScript>();
    ASSERT_NE(floor, nullptr);
    GameObject* icon = floor->m_itemtimescript.Get();
    ASSERT_NE(icon, nullptr) << "the floor's ice icon";
    EXPECT_NE(icon->GetComponent<ItemIconScript>(), nullptr);
    EXPECT_TRUE(icon->IsDescendantOf(Find(kPlayPanel)));
    for (const char* name : {"h_i_wall", "h_i_un", "h_i_ms", "h_i_ds", "h_i_dc"}) {
        GameObject* other = Find(std::string(kPlayPanel) + "/" + name);
        ASSERT_NE(other, nullptr) << name;
        EXPECT_NE(other->GetComponent<ItemIconScript>(), nullptr) << name;
        // Compares objects, not names, so pointing the floor at an existing icon fails even though
        // that icon has the right script.
        EXPECT_NE(other, icon) << "the ice needs an icon of its own";
    }
}

TEST_F(GameSceneContent, ButtonsRunTheMethodsTheGameBindsThem) {
    // method -> path of the object that answers it
    std::map<std::string, std::string> expected = {
        {"OnMenuOpen", "/SceneGame"},
        {"OnShopOpenItem", "/SceneGame"},
        {"OnShopOpenCoin", "/SceneGame"},
        {"OnMyItemView", "/SceneGame"},
        {"OnButtonOK", "/UICamera/PanelManager/MsgPanel"},
        {"OnButtonCancel", "/UICamera/PanelManager/MsgPanel"},
        {"OnButtonBatang", "/UICamera/PanelManager/MsgPanel"},
    };
    // The item methods count from 1, from OnMyItem1 on, and all of them are answered by the scene
    // controller.
    for (const std::string& m : Numbered("OnMyItem", 1, 8)) {
        expected[m] = "/SceneGame";
    }
    // Filled from the controls really in the scene, then compared with the expected map. A control
    // running a method that is not expected is held only to the rule that no two controls share a
    // method.
    std::map<std::string, std::string> bound;
    for (GameObject* g : AllObjects()) {
        if (auto* control = g->GetComponent<engine::UIControl>()) {
            GameObject* target = control->Target();
            // Checked before the entry is written, because the assignment below would replace the
            // first control's target and hide the double.
            EXPECT_EQ(bound.count(control->Method()), 0u) << control->Method() << " twice";
            bound[control->Method()] = target ? target->Path() : "(none)";
        }
    }
    for (const auto& [method, path] : expected) {
        // A method no control runs reads as an empty path here, which differs from the expected
        // one, so a missing button fails under its method's name.
        EXPECT_EQ(bound[method], path) << "the button running " << method;
    }
    // The owned-item list's buttons sit in the list, the list's labels beside them.
    GameObject* list = Find(std::string(kPlayPanel) + "/a_r/u_myitem/u_myitemlist");
    ASSERT_NE(list, nullptr);
    // The objects count from 0 and the methods from 1, so b_i_0 must run OnMyItem1 and b_i_7
    // OnMyItem8. A shift by one would make each button use its neighbour's item.
    for (int i = 0; i < 8; ++i) {
        GameObject* b = list->FindChild("b_i_" + std::to_string(i));
        ASSERT_NE(b, nullptr) << "item button " << i;
        EXPECT_EQ(b->GetComponent<engine::UIControl>()->Method(),
                  "OnMyItem" + std::to_string(i + 1));
    }
}

}  // namespace
