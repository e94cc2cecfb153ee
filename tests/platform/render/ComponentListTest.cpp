// The engine systems' lists of live components: order kept, destroyed entries skipped, deleted
// ones dropped, and entries added during a walk left for the next one.
#include "platform/render/ComponentList.h"

#include <string>
#include <vector>

#include "support/EngineFixture.h"

using namespace engine;

namespace {

class ComponentListTest : public EngineFixture {
protected:
    std::vector<std::string> Walk() {
        std::vector<std::string> seen;
        list.ForEach([&](GameObject* g) { seen.push_back(g->Name()); });
        return seen;
    }

    ComponentList<GameObject> list;
};

using Names = std::vector<std::string>;

TEST_F(ComponentListTest, SkipsDestroyedAndDropsDeletedKeepingTheOrder) {
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        objects.push_back(GameObject::Create(name));
        list.Add(objects.back());
    }
    EXPECT_EQ(Walk(), (Names{"a", "b", "c", "d", "e"}));

    Destroy(objects[1]);
    Destroy(objects[4]);
    // Destroyed but not yet deleted: still listed, no longer visited.
    EXPECT_EQ(Walk(), (Names{"a", "c", "d"}));
    EXPECT_EQ(list.Size(), 5u);

    Frames(1);  // deleted at the end of the frame
    EXPECT_EQ(Walk(), (Names{"a", "c", "d"}));
    EXPECT_EQ(list.Size(), 3u);

    // Deleted ones anywhere (first, last, in a row) are dropped while the rest keep order.
    GameObject* f = GameObject::Create("f");
    list.Add(f);
    Destroy(objects[0]);
    Destroy(objects[2]);
    Frames(1);
    EXPECT_EQ(Walk(), (Names{"d", "f"}));
    EXPECT_EQ(list.Size(), 2u);
    Destroy(f);
    Destroy(objects[3]);
    Frames(1);
    EXPECT_EQ(Walk(), Names{});
    EXPECT_EQ(list.Size(), 0u);
}

TEST_F(ComponentListTest, EntriesAddedDuringAWalkComeInTheNextOne) {
    GameObject* a = GameObject::Create("a");
    list.Add(a);
    list.Add(GameObject::Create("b"));
    list.Add(GameObject::Create("c"));
    Destroy(a);
    Frames(1);  // a leaves a hole before the walk that adds
    std::vector<std::string> seen;
    int added = 0;
    list.ForEach([&](GameObject* g) {
        seen.push_back(g->Name());
        list.Add(GameObject::Create("new" + std::to_string(added++)));
    });
    EXPECT_EQ(seen, (Names{"b", "c"}));
    EXPECT_EQ(Walk(), (Names{"b", "c", "new0", "new1"}));
    EXPECT_EQ(list.Size(), 4u);
}

}  // namespace
