// Figures and items lying on the field: how they are set up, the figure's landing blast and
// the item's landing mark.
#include <cmath>

#include "field/DropGameItem.h"
#include "field/FieldObjectsScene.h"
#include "field/FigureMonster.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/RigidBody.h"

namespace {

class FieldPiecesTest : public FieldObjectsScene {
protected:
    // A bare coin with a collider and a body but no coin script, so whatever moves it in these
    // tests is physics or the blast.
    static engine::RigidBody* Coin(const glm::vec3& p) {
        engine::GameObject* g = engine::GameObject::Create("neo");
        g->GetTransform().SetPosition(p);
        auto* c = g->AddComponent<engine::CylinderCollider>();
        c->SetRadius(0.45f);
        c->SetHeight(0.2f);
        return g->AddComponent<engine::RigidBody>();
    }
    static DropGameItem* Item(int index, const glm::vec3& p) {
        engine::GameObject* g = engine::GameObject::Create("g001");
        // Kept inactive while the collider, the body and the script are added, so the item does
        // not take part in the scene half built. Nothing in this helper switches it on again; that
        // is left to Birth.
        g->SetActive(false);
        g->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 0.4f, 0.8f});
        g->AddComponent<engine::RigidBody>();
        auto* item = g->AddComponent<DropGameItem>();
        item->Birth(index, p);
        return item;
    }
    static float Flat(const glm::vec3& a, const glm::vec3& b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
};

TEST_F(FieldPiecesTest, LandingFigurePushesTheCoinsAway) {
    const glm::vec3 landing(GameManager::figuredrop_x, 0.0f, GameManager::figuredrop_z);
    std::vector<engine::RigidBody*> coins;
    for (int i = 0; i < 8; ++i) {
        // The step is a quarter of pi, so eight coins form a ring of radius 1.5 around the landing
        // point. Neighbours are about 1.15 apart, more than a coin's width of 0.9, so they start
        // without touching. Their centres are at 0.1, half a coin's height, which rests them on
        // the floor at 0.
        const float a = 0.785398f * i;
        coins.push_back(Coin(landing + glm::vec3(1.5f * std::cos(a), 0.1f, 1.5f * std::sin(a))));
    }
    Seconds(0.5f);  // the coins settle
    std::vector<float> before;
    for (auto* c : coins) {
        before.push_back(Flat(c->Position(), landing));
    }
    GM().figureDrop(ToInt(eMonsterIndex::Owl), false);
    engine::GameObject* fig = nullptr;
    // Keeps the last object named "figure". The templates are called sm0 to sm9, so they cannot
    // match.
    engine::SceneManager::Get().ForEachObject(
        [&](engine::GameObject* g) { fig = g->Name() == "figure" ? g : fig; });
    ASSERT_NE(fig, nullptr);
    auto* figure = fig->GetComponent<FigureMonster>();
    EXPECT_EQ(fig->Tag(), "t_fig");
    EXPECT_FALSE(figure->IsEnabled());
    // The second argument of figureDrop was false, which gives the ordinary look: hat on, crown
    // hidden.
    EXPECT_FALSE(fig->FindChild("crown")->ActiveSelf());
    EXPECT_TRUE(fig->FindChild("hat")->ActiveSelf());
    Seconds(1.4f);  // a fall of 20 at the cabinet's gravity takes 1.17 s
    EXPECT_FALSE(figure->m_bInitCollision);
    for (size_t i = 0; i < coins.size(); ++i) {
        // Each coin has to gain more than 0.5, since on this open ring no coin is shielded by
        // another.
        EXPECT_GT(Flat(coins[i]->Position(), landing), before[i] + 0.5f) << i;
    }
}

TEST_F(FieldPiecesTest, OnlyAnItemLandingLowGetsALandingMark) {
    // A block whose top is at 4 stands in for a heap the item lands on.
    engine::GameObject* heap = engine::GameObject::Create("heap");
    heap->GetTransform().SetPosition({2.0f, 2.0f, 2.0f});
    heap->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 4.0f, 1.0f});
    DropGameItem* high = Item(ToInt(eGameItem::Lucky), {2.0f, 7.0f, 2.0f});
    DropGameItem* low = Item(ToInt(eGameItem::Ice), {-2.0f, 7.0f, 2.0f});
    EXPECT_EQ(high->GetGameObject()->Name(), "gitm");
    EXPECT_EQ(high->GetGameObject()->Tag(), "t_itm");
    EXPECT_EQ(high->Index, ToInt(eGameItem::Lucky));
    EXPECT_FALSE(high->IsEnabled());
    // Long enough for both items to land: even the full 7 down to the floor takes about 0.69
    // seconds.
    Seconds(1.0f);
    // The flag is cleared by the first contact at either height. Only the mark depends on how high
    // the item landed.
    EXPECT_FALSE(high->m_bInitCollision);
    EXPECT_FALSE(low->m_bInitCollision);
    EXPECT_FALSE(high->LandingMarked());
    EXPECT_TRUE(low->LandingMarked());

    // Pushed off the heap, its later contacts are not first ones.
    high->GetTransform().SetPosition({0.0f, 1.0f, 2.0f});
    Seconds(0.5f);
    EXPECT_FALSE(high->LandingMarked());
}

TEST_F(FieldPiecesTest, FigureForTheCollectionSitsStillOnItsStand) {
    engine::GameObject* stand = engine::GameObject::Create("stand");
    stand->GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    auto* fig = engine::Instantiate(GM().m_figarray[3])->GetComponent<FigureMonster>();
    fig->BirthForViewer(&stand->GetTransform());
    engine::GameObject* g = fig->GetGameObject();
    EXPECT_EQ(g->Parent(), stand);
    EXPECT_TRUE(g->ActiveSelf());
    EXPECT_EQ(g->Layer(), FigureMonster::viewerlayer);
    // The layer has to reach the children too, so the hat is checked as well as the root.
    EXPECT_EQ(g->FindChild("hat")->Layer(), FigureMonster::viewerlayer);
    EXPECT_FALSE(g->FindChild("crown")->ActiveSelf());
    EXPECT_EQ(g->GetTransform().LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(g->GetTransform().LocalScale(), glm::vec3(1.0f));
    // With gravity on, the figure would fall away from the stand it is parented to.
    EXPECT_FALSE(g->GetComponent<engine::RigidBody>()->UseGravity());
    EXPECT_FALSE(fig->IsEnabled());
}

}  // namespace
