// A field rebuilt from its snapshot moves exactly as the field that was saved: the same
// objects, in the same places, step for step, under the moving pusher.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "field/Monster.h"
#include "field/SnapshotFixture.h"
#include "platform/core/Handle.h"
#include "platform/core/Random.h"

namespace {

constexpr int kTicks = 500;
constexpr float kTick = 0.02f;  // one frame, one physics step
constexpr float kTolerance = 1e-3f;
constexpr uint64_t kSeed = 1234;

// Where each tracked object is after each tick; nullopt once it has left the field.
using Track = std::vector<std::vector<std::optional<glm::vec3>>>;

class SnapshotLockstep : public SnapshotFixture {
protected:
    // The objects a snapshot records, in the order it records them.
    std::vector<engine::GameObject*> Recorded() const {
        std::vector<engine::GameObject*> out;
        for (auto* c : CoinsOnField()) {
            out.push_back(c->GetGameObject());
        }
        for (auto* f : FiguresOnField()) {
            out.push_back(f->GetGameObject());
        }
        for (auto* i : ItemsOnField()) {
            out.push_back(i->GetGameObject());
        }
        return out;
    }

    // What lies outside the snapshot made the same on both sides. The monsters on the rail are
    // not recorded, and their kinds come from the engine's random stream, which the laid table
    // and the rebuild draw from differently (a shine time per plain coin) before the monsters
    // are placed. Their colliders share the physics world with the coins, and Bullet solves new
    // contacts in an order that follows every object in the world: a different line-up on the
    // rail, far from any coin, turns the field's piles out differently.
    void SameWorldOutsideTheSnapshot() {
        for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
            if (Monster* mon = m_Gm->m_monlist[static_cast<size_t>(slot)]) {
                mon->GetGameObject()->SetActive(false);  // out of the world now, not at frame end
                engine::Destroy(mon->GetGameObject());
            }
        }
        engine::Random::InitState(kSeed);
        WellRandom::ResetState();
        for (int slot = 0; slot < GameManager::monshowcount; ++slot) {
            m_Gm->AddMonster(
                slot, GameManager::mon_startx + GameManager::mon_gapx * static_cast<float>(slot));
        }
    }

    Track Run(const std::vector<engine::GameObject*>& objects) {
        // Figures and items are destroyed when they fall off: follow them by handle.
        std::vector<engine::Handle<engine::GameObject>> handles;
        for (engine::GameObject* g : objects) {
            handles.emplace_back(g);
        }
        Track track;
        for (int tick = 0; tick < kTicks; ++tick) {
            Frames(1, kTick);
            auto& now = track.emplace_back();
            for (const auto& h : handles) {
                engine::GameObject* g = h.Get();
                const bool onField = g && !g->IsDestroyed() && g->ActiveInHierarchy();
                now.push_back(onField ? std::optional(g->GetTransform().Position()) : std::nullopt);
            }
        }
        return track;
    }

    // A played-looking field at rest, made the way the game makes one: the laid table, special
    // coins dropped from above and lying about, a figure and items lying on the coins.
    void LayField() {
        const glm::vec3 spots[] = {{-2.0f, 0.4f, 1.0f}, {0.3f, 1.5f, 2.2f},  {1.7f, 0.4f, 5.4f},
                                   {-0.8f, 2.5f, 4.0f}, {2.6f, 0.3f, 0.2f},  {-2.9f, 0.5f, 6.0f},
                                   {0.9f, 3.0f, 1.1f},  {-1.5f, 0.6f, 3.1f}, {0.0f, 4.0f, 3.6f},
                                   {2.2f, 0.8f, 2.9f}};
        int type = 0;
        for (const glm::vec3& p : spots) {
            DropCoinScript* coin = m_Gm->GetEmptyMedal();
            coin->DropStart(p, static_cast<eCoinType>(type++));
            coin->m_bInitCollision = false;  // lying coins, as a snapshot holds them
        }
        m_Gm->figureDrop(4, true);
        FiguresOnField().back()->GetTransform().SetLocalPosition({-0.5f, 1.2f, 2.6f});
        m_Gm->dropGameItem({1.2f, 1.0f, 3.8f}, eCoinType::MultiShot);
        m_Gm->DropCrystal();
        for (DropGameItem* i : ItemsOnField()) {
            i->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        for (FigureMonster* f : FiguresOnField()) {
            f->m_bInitCollision = false;  // no landing blast: it already lies there
            f->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
};

TEST_F(SnapshotLockstep, ARebuiltFieldStepsWithTheOriginal) {
    LayField();
    m_Gm->SaveGame();
    const std::string snapshot = Prefs().GetString("ct");
    const auto originalObjects = Recorded();
    ASSERT_EQ(originalObjects.size(), 16u + 10u + 1u + 2u);
    SameWorldOutsideTheSnapshot();
    const Track original = Run(originalObjects);

    // A new process: fresh engine, physics world and store, and the game starting on the
    // saved field.
    TearDown();
    SetUp();
    Prefs().SetString("ct", snapshot);
    RestartField();
    const auto rebuiltObjects = Recorded();
    ASSERT_EQ(rebuiltObjects.size(), originalObjects.size());
    const Track rebuilt = Run(rebuiltObjects);

    float worst = 0.0f;
    int moved = 0, left = 0;
    for (int tick = 0; tick < kTicks; ++tick) {
        for (size_t i = 0; i < originalObjects.size(); ++i) {
            const auto& a = original[tick][i];
            const auto& b = rebuilt[tick][i];
            ASSERT_EQ(a.has_value(), b.has_value()) << "object " << i << " at tick " << tick;
            if (a) {
                worst = std::max(worst, glm::length(*a - *b));
            }
        }
    }
    for (size_t i = 0; i < originalObjects.size(); ++i) {
        const auto& first = original.front()[i];
        const auto& last = original.back()[i];
        left += !last.has_value();
        moved += first && last && glm::length(*last - *first) > 0.05f;
    }
    EXPECT_LE(worst, kTolerance);
    // The field was not standing still: the pusher moved coins and some fell off.
    EXPECT_GT(moved + left, 5) << "moved " << moved << ", left " << left;
}

}  // namespace
