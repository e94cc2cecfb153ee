// Monsters, the boss and the field modifiers on the real game scene, as a game starts it.
#include <cmath>

#include "effects/SoundManager.h"
#include "field/BossMonster.h"
#include "field/BottomScript.h"
#include "field/FigureMonster.h"
#include "field/Monster.h"
#include "field/SideController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/GameSceneFixture.h"
#include "ui/ItemIconScript.h"

namespace {

// Works on the whole game scene that GameSceneFixture brings up, so these tests check the manager,
// rail, floor and walls together and read results from the live objects. Find passes true so that
// switched-off objects are found as well.
class FieldObjectsOnSceneGameTest : public GameSceneFixture {
protected:
    static engine::GameObject* Find(std::string_view path) {
        return engine::SceneManager::Get().ActiveScene().FindByPath(path, true);
    }
    static BossMonster* Boss() {
        // A boss already marked destroyed counts as gone even if the scene can still find it, so a
        // loop that waits on Boss() ends when the boss is removed.
        engine::GameObject* g = Find("/boss");
        return g && !g->IsDestroyed() ? g->GetComponent<BossMonster>() : nullptr;
    }
    static std::vector<engine::RigidBody*> CoinsOnField() {
        std::vector<engine::RigidBody*> coins;
        for (engine::GameObject* g : engine::SceneManager::Get().FindGameObjectsWithTag("t_coin")) {
            coins.push_back(g->GetComponent<engine::RigidBody>());
        }
        return coins;
    }
};

TEST_F(FieldObjectsOnSceneGameTest, ANewGameFillsTheRailAndAPandaFallsInTwoHits) {
    for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
        Monster* m = GM().m_monlist[static_cast<size_t>(slot)];
        ASSERT_NE(m, nullptr);
        EXPECT_LT(m->m_index, User().CanMonsterLevel);
        // The rail places slots 4 apart starting at x = 8, so slot 2 is expected near 16. The
        // tolerance allows a little movement.
        EXPECT_NEAR(m->m_pos.x, 8.0f + 4.0f * slot, 0.1f);
        EXPECT_TRUE(m->m_hpbar.Get() && m->m_hpbar.Get()->ActiveSelf());
    }
    // Slot 7 gets a hand-made panda so that the kind, and with it the number of hits, is known.
    // The old occupant is taken off the rail while m_monlist still points to it, because the next
    // line overwrites that pointer.
    engine::GameObject* copy = engine::Instantiate(GM().m_monarray[0]);
    Monster* panda = copy->GetComponent<Monster>();
    GM().m_monlist[7]->SetRailOff();
    GM().m_monlist[7] = panda;
    panda->Birth(7, ToInt(eMonsterIndex::Panda), {0.0f, 6.1f, -3.0f}, GM().m_monlife,
                 GM().m_hitmaterial);
    // Read before the first hit, so the difference below counts just what the two hits put in the
    // queue.
    const int queued = GM().NormalQueueCount();
    panda->OnHit();
    EXPECT_TRUE(panda->m_bLive);
    panda->OnHit();
    EXPECT_FALSE(panda->m_bLive);
    EXPECT_EQ(GM().NormalQueueCount() - queued, 2);
    GameSeconds(1.0);  // "die" runs out
    EXPECT_EQ(panda->GetTransform().LocalPosition().y, Monster::hiddeny);
}

TEST_F(FieldObjectsOnSceneGameTest, BossTimeAtLevelThree) {
    User().m_level = 3;
    // CanMonsterLevel is a stored value worked out from the level. Setting m_level directly leaves
    // it stale, so it is refreshed before boss time starts.
    User().CanMonsterLevel = User().GetMonsterMax();
    GM().BossTimeStart();
    ASSERT_TRUE(GM().m_bBossMode);
    GameSeconds(2.05);
    BossMonster* boss = Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->GetTransform().LocalScale(), glm::vec3(1.5f));
    EXPECT_EQ(SoundManager::Manager->m_bgmname, "/bossbgm");
    for (Monster* m : GM().m_monlist) {
        EXPECT_FALSE(m->GetGameObject()->ActiveSelf());
    }
    GameSeconds(3.0);
    EXPECT_NE(boss->m_status, eBossStatus::eBossStatus_Idle);
    boss->m_fEndTime = 0.0f;  // its time is up: it leaves at the next turn
    // At most 720 frames, or 12 seconds at 60 a second. The loop stops on the first frame without
    // a boss, and the check after it fails if the limit ran out instead.
    for (int i = 0; i < 60 * 12 && Boss(); ++i) {
        Frames(1);
    }
    EXPECT_EQ(Boss(), nullptr);
    EXPECT_FALSE(GM().m_bBossMode);
    EXPECT_EQ(SoundManager::Manager->m_bgmname, "/bgm");
    // After the boss, the rail has to be back as at game start: monsters active again and at their
    // starting positions.
    for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
        Monster* m = GM().m_monlist[static_cast<size_t>(slot)];
        EXPECT_TRUE(m->GetGameObject()->ActiveSelf());
        EXPECT_NEAR(m->m_pos.x, 8.0f + 4.0f * slot, 0.1f);
    }
}

TEST_F(FieldObjectsOnSceneGameTest, IceAndWallsOnTheRealCabinet) {
    auto* floor = Find("/house/bottom")->GetComponent<engine::Collider>();
    // The floor's own material name is kept before the ice replaces it, so the restore is checked
    // without naming that material here.
    const std::string own = floor->SharedMaterial()->name;
    GM().UseGameItem(eGameItem::Ice, true);
    EXPECT_EQ(floor->SharedMaterial()->name, "pm_bottom_ice");
    auto* look = Find("/house/bottom")->GetComponent<engine::MeshRenderer>();
    EXPECT_EQ(look->SharedMaterial()->GetTexture()->Path(), "textures/house/ice.png");
    GM().ItemTimeEnd(eGameItem::Ice);
    EXPECT_EQ(floor->SharedMaterial()->name, own);

    SideController* side = GM().m_sidectrl;
    EXPECT_FALSE(side->GetGameObject()->ActiveSelf());
    GM().UseGameItem(eGameItem::Wall, true);
    EXPECT_TRUE(side->GetGameObject()->ActiveSelf());
    ASSERT_NE(side->m_itemtimescript.Get(), nullptr);
    EXPECT_TRUE(side->m_itemtimescript.Get()->m_bActive);
    // The walls stay up for a second before their time is ended. ItemTimeEnd does not hide them at
    // once: the status reaches 0 and the object goes inactive once the closing clip has run.
    GameSeconds(1.0);
    GM().ItemTimeEnd(eGameItem::Wall);
    GameSeconds(2.0);  // "side_dn" runs out
    EXPECT_EQ(side->m_nSideStatus, 0);
    EXPECT_FALSE(side->GetGameObject()->ActiveSelf());
}

TEST_F(FieldObjectsOnSceneGameTest, AFigureLandingAmongTheCoinsPushesThemAway) {
    GameSeconds(1.0);  // the coin table settles
    const glm::vec3 at(GameManager::figuredrop_x, 0.0f, GameManager::figuredrop_z);
    // Distance is measured in the floor plane only, so a coin that merely hops or drops does not
    // count as pushed.
    auto flat = [&](const glm::vec3& p) { return std::hypot(p.x - at.x, p.z - at.z); };
    std::vector<engine::RigidBody*> near;
    std::vector<float> before;
    for (engine::RigidBody* c : CoinsOnField()) {
        if (flat(c->Position()) < 3.0f) {
            near.push_back(c);
            before.push_back(flat(c->Position()));
        }
    }
    // The average below divides by this count, and with fewer than three coins it would say little
    // about a blast.
    ASSERT_GE(near.size(), 3u);
    GM().figureDrop(ToInt(eMonsterIndex::Panda), false);
    GameSeconds(1.5);
    float pushed = 0.0f;
    for (size_t i = 0; i < near.size(); ++i) {
        // Gains are summed and averaged because a single coin in the crowd may be held back by its
        // neighbours. Gains of 0.9, 0.6 and 0.3 average 0.6 and pass, though the last coin alone
        // would not.
        pushed += flat(near[i]->Position()) - before[i];
    }
    EXPECT_GT(pushed / static_cast<float>(near.size()), 0.5f);
}

}  // namespace
