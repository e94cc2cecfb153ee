// Contact callbacks: when they come, to whom, in what order, with what.
#include <gtest/gtest.h>

#include "platform/physics/PhysicsScene.h"

using namespace engine;

namespace {

// Drops coins and moves boxes through scenes built with the fixture's helpers, then compares what
// ContactLog components recorded with what the physics should have reported. A log keeps one
// string per event, made of the contact's kind and the other object's name, and beside it the
// Collision with its points and velocities. Each test attaches its logs before the first tick and
// reads them after Ticks returns, so missing, repeated and misordered events show as a different
// list or count.
class ContactEvents : public PhysicsScene {};

// Deactivates its own object on the first contact, as a payout detector does with a coin.
class Swallower : public ComponentT<Swallower, Behaviour> {
public:
    static constexpr std::string_view kTypeName = "TestSwallower";
    // c names the other party, so what goes inactive is the object that touched the component's
    // owner, while the owner stays active and can swallow the next one.
    void OnCollisionEnter(const Collision& c) override { c.gameObject->SetActive(false); }
};

}  // namespace

TEST_F(ContactEvents, AFallingCoinEntersOnceWithPointsAndNormals) {
    GameObject* table = Table();
    auto* tableLog = table->AddComponent<ContactLog>();
    RigidBody* coin = Coin({0.0f, 1.0f, 0.0f});
    auto* coinLog = coin->GetGameObject()->AddComponent<ContactLog>();
    coinLog->SetEnabled(false);  // disabled behaviours still hear contacts
    Ticks(40);
    ASSERT_EQ(tableLog->events, std::vector<std::string>{"collision:neo"});
    ASSERT_EQ(coinLog->events, std::vector<std::string>{"collision:table"});
    // Index 0 is there because a failed ASSERT_EQ above has already left the test.
    const Collision& c = coinLog->collisions[0];
    EXPECT_EQ(c.gameObject, table);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_GE(c.ContactCount(), 1u);
    EXPECT_NEAR(c.GetContact(0).normal.y, 1.0f, 1e-3f) << "from the table toward the coin";
    EXPECT_NEAR(c.GetContact(0).point.y, kTableTop, 0.02f);
    EXPECT_EQ(c.GetContact(0).thisCollider, coin->GetGameObject()->GetComponent<Collider>());
    EXPECT_LT(c.relativeVelocity.y, -5.0f) << "the coin was falling onto it";
    // The same contact from the other side: normal and relative velocity change sign, and
    // rigidbody is now the coin's, where the coin's own record had null for the table.
    const Collision& t = tableLog->collisions[0];
    EXPECT_EQ(t.rigidbody, coin);
    EXPECT_NEAR(t.GetContact(0).normal.y, -1.0f, 1e-3f);
    EXPECT_GT(t.relativeVelocity.y, 5.0f);
}

TEST_F(ContactEvents, LeavingAndComingBackIsANewEnter) {
    GameObject* table = Table();
    auto* tableLog = table->AddComponent<ContactLog>();
    RigidBody* coin = Coin({0.0f, 0.117f, 0.0f});
    Ticks(5);
    EXPECT_EQ(tableLog->Count("collision:neo"), 1);
    coin->SetVelocity({0.0f, 8.0f, 0.0f});  // hop
    Ticks(50);
    EXPECT_EQ(tableLog->Count("collision:neo"), 2);
    // Switched off and on again where it lies: touching anew.
    coin->GetGameObject()->SetActive(false);
    Ticks(2);
    coin->GetGameObject()->SetActive(true);
    Ticks(2);
    EXPECT_EQ(tableLog->Count("collision:neo"), 3);
    // Inactive receivers hear nothing.
    table->SetActive(false);
    // Lifted, the coin would land and be counted a fourth time if the table could still be
    // touched.
    coin->GetGameObject()->GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    Ticks(10);
    EXPECT_EQ(tableLog->Count("collision:neo"), 3);
}

TEST_F(ContactEvents, DeliveredAfterTheStepInInstanceOrderToBothSides) {
    GameObject* table = Table();
    table->AddComponent<ContactLog>();
    std::vector<RigidBody*> coins;
    for (int i = 0; i < 3; ++i) {
        // Equal heights leave the landing order no say in the sequence, and a spacing of two keeps
        // the coins off each other, since the expected list has no event between coins.
        coins.push_back(Coin({2.0f * i, 0.3f, 0.0f}, "c" + std::to_string(i)));
        coins.back()->GetGameObject()->AddComponent<ContactLog>();
    }
    Ticks(10);
    // The table was made first: each pair is (table, coin), coins in creation order, the
    // table's side first.
    EXPECT_EQ(ContactLog::s_All,
              (std::vector<std::string>{"table<-collision:c0", "c0<-collision:table",
                                        "table<-collision:c1", "c1<-collision:table",
                                        "table<-collision:c2", "c2<-collision:table"}));
}

TEST_F(ContactEvents, ACallbackMaySwitchOffWhatItTouches) {
    // Made before the coins, so its side of each pair is told first. It has switched coin a off by
    // the time a's own callback would come, which is why aLog stays empty.
    GameObject* detector = Box("hit_ok", {0.0f, -0.5f, 0.0f}, {8.0f, 1.0f, 8.0f});
    detector->AddComponent<Swallower>();
    RigidBody* a = Coin({0.0f, 0.5f, 0.0f}, "a");
    RigidBody* b = Coin({2.0f, 0.5f, 0.0f}, "b");
    auto* aLog = a->GetGameObject()->AddComponent<ContactLog>();
    Ticks(30);
    EXPECT_FALSE(a->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(aLog->events.empty()) << "switched off before its own side was told";
    EXPECT_FALSE(a->IsInWorld());
}

TEST_F(ContactEvents, TriggersReportOverlapsAndStaticPairsReportNothing) {
    GameObject* zone = Box("zone", {0.0f, 2.0f, 0.0f}, {2, 0.5f, 2}, 0, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    GameObject* wall = Box("wall", {0.0f, 2.0f, 0.5f}, {2, 2, 0.2f});  // overlaps the zone
    auto* wallLog = wall->AddComponent<ContactLog>();
    RigidBody* coin = Coin({0.0f, 4.0f, 0.0f});
    auto* coinLog = coin->GetGameObject()->AddComponent<ContactLog>();
    Ticks(30);
    EXPECT_EQ(zoneLog->Count("trigger:neo"), 1);
    EXPECT_EQ(coinLog->Count("trigger:zone"), 1);
    EXPECT_EQ(zoneLog->Count("trigger:wall"), 0) << "two static colliders never meet";
    EXPECT_EQ(wallLog->Count("trigger:zone"), 0);
    EXPECT_LT(coin->GetTransform().Position().y, 1.0f) << "a trigger holds nothing up";
}

TEST_F(ContactEvents, ATriggerMovedOverSleepingCoinsReportsThemAndLetsThemSleep) {
    // A monster's trigger walking over the table: the coins it passes lie asleep, and stay so.
    Table();
    RigidBody* coin = Coin({0.0f, 0.3f, 0.0f});
    auto* coinLog = coin->GetGameObject()->AddComponent<ContactLog>();
    // Spans x from -4.8 to -3.2 at the start, clear of the coin at 0, and reaches x = 4 after 40
    // steps of 0.2, so it enters and leaves the coin once.
    GameObject* zone = Box("zone", {-4.0f, 0.8f, 0.0f}, {1.6f, 1.9f, 1.1f}, 0, true);
    auto* zoneLog = zone->AddComponent<ContactLog>();
    Ticks(60);
    ASSERT_TRUE(coin->IsSleeping());
    const glm::vec3 rest = coin->GetTransform().Position();
    for (int i = 1; i <= 40; ++i) {
        zone->GetTransform().SetPosition({-4.0f + 0.2f * static_cast<float>(i), 0.8f, 0.0f});
        Ticks(1);
        EXPECT_TRUE(coin->IsSleeping()) << "tick " << i;
    }
    EXPECT_EQ(zoneLog->Count("trigger:neo"), 1);
    EXPECT_EQ(coinLog->Count("trigger:zone"), 1);
    // Exact equality, since a body that stays asleep is not moved at all.
    EXPECT_EQ(coin->GetTransform().Position(), rest);
}

TEST_F(ContactEvents, IgnoredLayersNeitherTouchNorReport) {
    // Set as (3, 4) and asked as (4, 3): the pair has no order.
    Physics::IgnoreLayerCollision(3, 4);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(4, 3));
    GameObject* floor = Box("floor", {0.0f, -0.5f, 0.0f}, {8, 1, 8}, 4);
    auto* floorLog = floor->AddComponent<ContactLog>();
    RigidBody* ghost = Coin({0.0f, 1.0f, 0.0f});
    ghost->GetGameObject()->SetLayer(3);
    RigidBody* coin = Coin({3.0f, 1.0f, 0.0f});
    Ticks(30);
    EXPECT_LT(ghost->GetTransform().Position().y, -1.0f) << "fell through";
    EXPECT_NEAR(coin->GetTransform().Position().y, 0.1f, 0.02f);
    EXPECT_EQ(floorLog->events, std::vector<std::string>{"collision:neo"});
    // Ghost and coin both report as neo, so the string can't tell them apart; the body pointer
    // does.
    EXPECT_EQ(floorLog->collisions[0].rigidbody, coin);
    Physics::IgnoreLayerCollision(3, 4, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}
