// The cabinet's physics on the real scene, with the game's settings and the templates' own
// bodies: laid coins rest, queued and showered coins land on the table, the pusher shoves a
// row of coins over the front edge onto "hit_ok", the sides take what falls off them, the
// walls keep coins on the table, and a figure dropped from high above lands on the field.
#include <algorithm>

#include "content/LiveGameScene.h"
#include "platform/anim/Animation.h"

using engine::GameObject;

namespace {

constexpr float kLaidY = 0.117f;
constexpr float kFieldHalfX = 3.6f;
constexpr float kFrontZ = 7.2f;

class GameScenePhysics : public LiveGameScene {
protected:
    void StartPusher() {
        ASSERT_TRUE(Find("/house/pusher")->GetComponent<engine::Animation>()->Play());
    }
    static glm::vec3 At(GameObject* g) { return g->GetTransform().Position(); }
    static const TouchRecorder& Rec(GameObject* g) { return *g->GetComponent<TouchRecorder>(); }
    static bool OnTable(const glm::vec3& p) {
        return std::abs(p.x) < kFieldHalfX && p.z < kFrontZ && p.y > 0.0f && p.y < 1.5f;
    }
};

TEST_F(GameScenePhysics, LaidCoinsRestWhereTheyWereLaid) {
    StartPusher();
    std::vector<std::pair<GameObject*, glm::vec3>> coins;
    for (float z : {1.75f, 3.25f, 4.75f, 6.25f}) {
        for (float x : {2.25f, 0.75f, -0.75f, -2.25f}) {
            const glm::vec3 p(x, kLaidY, z);
            coins.push_back({MakeBody("/coin", p), p});
        }
    }
    Seconds(5.0f);
    for (const auto& [coin, p] : coins) {
        const glm::vec3 now = At(coin);
        EXPECT_NEAR(now.y, kLaidY, 0.02f) << "coin laid at " << p.x << ", " << p.z;
        EXPECT_LT(glm::length(glm::vec2(now.x - p.x, now.z - p.z)), 0.05f)
            << "coin laid at " << p.x << ", " << p.z;
        EXPECT_TRUE(Rec(coin).touched.empty() || Rec(coin).Touched("bottom"));
    }
}

TEST_F(GameScenePhysics, DroppedCoinsLandOnTheTableAndThePusherShovesThemForward) {
    StartPusher();
    std::vector<GameObject*> coins;
    // The normal queue's drop line (0.2 s apart), the special queue's and the shower's heights.
    for (float x : {-3.3f, -1.6f, 0.0f, 1.6f, 3.3f}) {
        coins.push_back(MakeBody("/coin", {x, 5.7f, -1.7f}));
        Seconds(0.2f);
    }
    coins.push_back(MakeBody("/coin", {-2.5f, 7.0f, 4.5f}));
    coins.push_back(MakeBody("/coin", {1.0f, 8.5f, 0.5f}));
    Seconds(9.0f);  // two strokes and more
    for (size_t i = 0; i < coins.size(); ++i) {
        const glm::vec3 p = At(coins[i]);
        // A coin that lands on its round side rolls like a wheel (it is thick enough to stand)
        // and may leave over a side, where the side detector takes it; nothing else may leave.
        if (Rec(coins[i]).Touched("hit_side_l") || Rec(coins[i]).Touched("hit_side_r")) {
            continue;
        }
        EXPECT_TRUE(OnTable(p)) << "coin " << i << " at " << p.x << ", " << p.y << ", " << p.z;
        if (i < 5) {
            // Off the pusher's top, and in front of its face at the end of its stroke.
            EXPECT_GT(p.z, 1.4f) << "queued coin " << i << " was not pushed up to the laid rows";
            EXPECT_LT(p.y, 0.35f) << "queued coin " << i << " stays on the pusher";
        }
    }
}

TEST_F(GameScenePhysics, ThePusherShovesARowOverTheFrontEdgeOntoHitOk) {
    StartPusher();
    std::vector<GameObject*> row;
    for (float z = -0.3f; z < 7.0f; z += 0.9f) {  // touching
        row.push_back(MakeBody("/coin", {0.0f, kLaidY, z}));
    }
    bool paid = false;
    for (int s = 0; s < 16 && !paid; ++s) {
        Seconds(1.0f);
        paid = std::any_of(row.begin(), row.end(),
                           [](GameObject* c) { return Rec(c).Touched("hit_ok"); });
    }
    EXPECT_TRUE(paid) << "no coin reached the front edge's detector";
    for (GameObject* c : row) {
        EXPECT_FALSE(Rec(c).Touched("hit_side_l") || Rec(c).Touched("hit_side_r"));
    }
}

TEST_F(GameScenePhysics, WhateverLeavesTheTableEndsOnOneDetector) {
    struct Case {
        glm::vec3 from;
        glm::vec3 velocity;
        const char* detector;
    };
    const Case cases[] = {
        {{0.0f, 0.4f, 6.9f}, {0, 0, 3}, "hit_ok"},
        {{3.4f, 0.4f, 6.9f}, {0, 0, 3}, "hit_ok"},  // near the front corner
        {{3.5f, 0.4f, 5.5f}, {3, 0, 0}, "hit_side_l"},
        {{-3.5f, 0.4f, 6.0f}, {-3, 0, 0}, "hit_side_r"},
        {{3.5f, 0.4f, 6.9f}, {3, 0, 0}, "hit_side_l"},
        // Flung by a landing figure: onto the back wall, or clean off the cabinet.
        {{0.0f, 6.5f, -6.0f}, {0, 0, 0}, "hit_back"},
        {{0.0f, 1.0f, 2.0f}, {40, 15, 0}, "hit_lost"},
        {{0.0f, 1.0f, 2.0f}, {0, 20, 30}, "hit_lost"},
    };
    std::vector<GameObject*> coins;
    for (const Case& c : cases) {
        coins.push_back(MakeBody("/coin", c.from));
        coins.back()->GetComponent<engine::RigidBody>()->SetVelocity(c.velocity);
    }
    Seconds(3.0f);
    for (size_t i = 0; i < coins.size(); ++i) {
        const auto& touched = Rec(coins[i]).touched;
        std::vector<std::string> detectors;
        std::copy_if(touched.begin(), touched.end(), std::back_inserter(detectors),
                     [](const std::string& n) { return n.rfind("hit_", 0) == 0; });
        ASSERT_FALSE(detectors.empty()) << "case " << i << " fell on no detector";
        EXPECT_EQ(detectors.front(), cases[i].detector) << "case " << i;
    }
}

TEST_F(GameScenePhysics, RaisedWallsKeepCoinsOnTheTable) {
    GameObject* side = Find("/house/side");
    side->SetActive(true);
    ASSERT_TRUE(side->GetComponent<engine::Animation>()->Play("side_up"));
    Seconds(1.0f);
    EXPECT_NEAR(side->GetTransform().Position().y, 0.0f, 1e-3f);
    GameObject* left = MakeBody("/coin", {3.2f, 0.4f, 5.5f});
    GameObject* right = MakeBody("/coin", {-3.2f, 0.4f, 6.5f});
    left->GetComponent<engine::RigidBody>()->SetVelocity({4, 0, 0});
    right->GetComponent<engine::RigidBody>()->SetVelocity({-4, 0, 0});
    Seconds(2.0f);
    EXPECT_TRUE(OnTable(At(left))) << At(left).x;
    EXPECT_TRUE(OnTable(At(right))) << At(right).x;
    ASSERT_TRUE(side->GetComponent<engine::Animation>()->Play("side_dn"));
    Seconds(1.0f);
    EXPECT_LT(side->GetTransform().Position().y, -1.5f) << "lowered below the table";
}

TEST_F(GameScenePhysics, AFigureDroppedFromHighAboveLandsOnTheField) {
    StartPusher();
    for (float z : {0.5f, 2.0f, 3.5f}) {
        for (float x : {-2.0f, -0.5f, 1.0f}) {
            MakeBody("/coin", {x, kLaidY, z});
        }
    }
    GameObject* fig = MakeBody("/sm0", {-1.35f, 20.0f, 1.0f}, "figure_probe");
    GameObject* item = MakeBody("/g001", {2.0f, 7.0f, 2.0f}, "item_probe");
    GameObject* crystal = MakeBody("/jewel", {0.0f, 5.0f, 2.0f}, "crystal_probe");
    Seconds(3.0f);
    for (GameObject* g : {fig, item, crystal}) {
        const glm::vec3 p = At(g);
        EXPECT_TRUE(OnTable(p)) << g->Name() << " at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_FALSE(Rec(g).touched.empty()) << g->Name() << " never landed";
    }
}

}  // namespace
