// Hierarchy, lookup, transforms, Instantiate and handles.
#include <glm/gtc/epsilon.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/NameHash.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Carries one reference into the copied hierarchy and one out of it, so the Instantiate test can
// tell a remapped reference from one that is kept.
class Holder : public ComponentT<Holder, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "Holder";
    ObjectRef inside;
    ObjectRef outside;
    int value = 0;
    int awakeCount = 0;
    void Fields(FieldVisitor& v) override {
        v.Field("inside", inside);
        v.Field("outside", outside);
        v.Field("value", value);
    }
    void Awake() override { ++awakeCount; }
};

// Compares axis by axis: each component must lie within eps, not the distance between the points.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class ObjectModel : public EngineFixture {};

TEST_F(ObjectModel, FindByPathNameAndTagRespectActivity) {
    GameObject* house = GameObject::Create("house");
    GameObject* bottom = GameObject::Create("bottom", house);
    GameObject* side = GameObject::Create("side", house);
    GameObject* deep = GameObject::Create("deep", side);
    bottom->SetTag("t_coin");
    deep->SetTag("t_coin");
    auto& sm = SceneManager::Get();
    // A path with a leading slash starts at a root, while a bare name is found at any depth.
    EXPECT_EQ(sm.Find("/house/side/deep"), deep);
    EXPECT_EQ(sm.Find("house/bottom"), bottom);
    EXPECT_EQ(sm.Find("deep"), deep);
    EXPECT_EQ(house->FindChild("side/deep"), deep);
    // Each ".." climbs one level: from deep to side, then to house, and from there down to bottom.
    EXPECT_EQ(deep->FindChild("../../bottom"), bottom);
    EXPECT_EQ(sm.FindGameObjectsWithTag("t_coin").size(), 2u);

    // Switching off side also hides deep below it, so one of the two tagged objects drops out of
    // the tag search.
    side->SetActive(false);
    EXPECT_EQ(sm.Find("/house/side/deep"), nullptr);
    EXPECT_EQ(sm.Find("deep"), nullptr);
    EXPECT_EQ(house->FindChild("side/deep"), deep);  // child paths see inactive objects
    // The flag decides whether inactive objects are included; deep itself is still switched on but
    // counts as inactive through side.
    EXPECT_EQ(house->FindInHierarchy("deep", false), nullptr);
    EXPECT_EQ(house->FindInHierarchy("deep", true), deep);
    EXPECT_EQ(house->FindInHierarchy("house", false), house);  // the root itself first
    EXPECT_EQ(sm.FindGameObjectsWithTag("t_coin").size(), 1u);
    EXPECT_EQ(deep->Path(), "/house/side/deep");
}

TEST_F(ObjectModel, ChildrenKeepTheirOrderAndReparentingKeepsWorldPose) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    for (const char* n : {"x", "y", "z"}) {
        GameObject::Create(n, a);
    }
    EXPECT_EQ(a->Child(0)->Name(), "x");
    EXPECT_EQ(a->Child(2)->Name(), "z");
    a->GetTransform().SetLocalPosition({1, 2, 3});
    a->GetTransform().SetLocalEulerAngles({0, 90, 0});
    a->GetTransform().SetLocalScale(glm::vec3(2.0f));
    GameObject* y = a->Child(1);
    // The local offset is scaled, turned and then moved by a: (1,0,0) becomes (2,0,0), then
    // (0,0,-2), and adding (1,2,3) gives (1,2,1).
    y->GetTransform().SetLocalPosition({1, 0, 0});
    // 90 degrees about y turns +x into -z; scale 2 doubles it.
    EXPECT_TRUE(Near(y->GetTransform().Position(), {1, 2, 1}));
    // b has no offset, turn or scale of its own, so y's local values must take over all that a
    // supplied for the world pose to stay the same.
    y->SetParent(b);
    EXPECT_TRUE(Near(y->GetTransform().Position(), {1, 2, 1}));
    EXPECT_TRUE(Near(y->GetTransform().LossyScale(), glm::vec3(2.0f)));
    EXPECT_EQ(a->ChildCount(), 2u);
    // z closes the gap that y left, moving from index 2 to 1.
    EXPECT_EQ(a->Child(1)->Name(), "z");
    // y is already a child of b, so this would close a loop; b has to remain a root.
    b->SetParent(y);  // a cycle: refused
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST_F(ObjectModel, EulerAnglesFollowTheZxyConvention) {
    struct Case {
        glm::vec3 euler;
    };
    // A rotation can be written with more than one set of angles. These have each angle from 0 up
    // to 360 and x within 90 degrees of level (350 counts as -10), which is the form the
    // conversion back returns; an equal turn written otherwise could fail the comparison.
    for (const glm::vec3& e : {glm::vec3(0, 0, 0), glm::vec3(30, 45, 60), glm::vec3(350, 10, 200),
                               glm::vec3(0, 270, 0), glm::vec3(80, 0, 15)}) {
        const glm::quat q = Transform::QuatFromEuler(e);
        EXPECT_TRUE(Near(Transform::EulerFromQuat(q), e, 1e-2f)) << e.x << " " << e.y << " " << e.z;
    }
    // Z first, then X, then Y: (1,0,0) turned 90 about z becomes +y, then 90 about x gives +z.
    const glm::quat q = Transform::QuatFromEuler({90, 0, 90});
    // The order shows in the result: with X first, (1,0,0) would stay put under the x turn and end
    // at +y instead of +z.
    EXPECT_TRUE(Near(q * glm::vec3(1, 0, 0), {0, 0, 1}));
}

TEST_F(ObjectModel, InstantiateCopiesTheHierarchyAndRemapsInnerReferences) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* tmpl = GameObject::Create("neo");
    tmpl->SetActive(false);  // a template, as scenes keep them
    GameObject* part = GameObject::Create("part", tmpl);
    part->SetLayer(8);
    Holder* h = tmpl->AddComponent<Holder>();
    // part lies below tmpl and gets copied with it, while outside does not; the same kind of field
    // must therefore end up treated in two ways.
    h->inside.target = part;
    h->outside.target = outside;
    h->value = 42;

    GameObject* copy = Instantiate(tmpl);
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->Name(), "neo");
    EXPECT_FALSE(copy->ActiveSelf());
    Holder* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 42);
    // The reference follows the copy: it names the new part, not the template's.
    EXPECT_EQ(hc->inside.Get(), copy->FindChild("part"));
    EXPECT_NE(hc->inside.Get(), part);
    // An object that was not copied has no counterpart, so the reference still points at the
    // original.
    EXPECT_EQ(hc->outside.Get(), outside);
    EXPECT_EQ(copy->FindChild("part")->Layer(), 8);
    EXPECT_EQ(hc->awakeCount, 0);  // inactive copy: not awake yet
    copy->SetActive(true);
    EXPECT_EQ(hc->awakeCount, 1);
    // Activating the copy leaves the template asleep, so its own count stays at zero.
    EXPECT_EQ(h->awakeCount, 0);
}

TEST_F(ObjectModel, HandlesOfDeletedObjectsReadNullEvenWhenTheSlotIsReused) {
    GameObject* g = GameObject::Create("g");
    Handle<GameObject> h = g;
    Destroy(g);
    // Destroy only marks the object; the handle reads null after the frame has deleted it.
    Frames(1);
    EXPECT_EQ(h.Get(), nullptr);
    GameObject* other = GameObject::Create("other");  // may take the freed slot
    // If the new object did take the slot, the old handle must not resolve to it, while a fresh
    // handle to the same object does.
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_EQ(Handle<GameObject>(other).Get(), other);
}

TEST_F(ObjectModel, ObjectsSurviveSceneLoadsOnlyWhenMarked) {
    GameObject* keep = GameObject::Create("keep");
    GameObject* child = GameObject::Create("child", keep);
    GameObject* lose = GameObject::Create("lose");
    Handle<GameObject> hl = lose;
    SceneManager::Get().DontDestroyOnLoad(child);  // moves the whole root
    // The load is checked after a frame has run, and then lose is gone although nobody destroyed
    // it explicitly.
    SceneManager::Get().LoadScene("Nowhere");
    Frames(1);
    EXPECT_EQ(hl.Get(), nullptr);
    // Only child was marked, but it is still found below keep, so the parent survived along with
    // it.
    EXPECT_EQ(SceneManager::Get().Find("/keep/child"), child);
    EXPECT_TRUE(keep->ActiveInHierarchy());
    EXPECT_EQ(SceneManager::Get().ActiveScene().Name(), "Nowhere");
}

TEST(NameHash, IsStableFnv1a) {
    EXPECT_EQ(NameHash(""), 2166136261u);
    // One FNV-1a round: the start value is xored with the byte 0x61, then multiplied by 16777619
    // modulo 2^32.
    EXPECT_EQ(NameHash("a"), 0xE40C292Cu);
    // A literal and a string put together at run time must agree, since the hash depends on the
    // characters and not on where they are stored.
    EXPECT_EQ(NameHash("body"), NameHash(std::string("bo") + "dy"));
    EXPECT_NE(NameHash("neo"), NameHash("gitm"));
}

}  // namespace
