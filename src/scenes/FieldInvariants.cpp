#include "scenes/FieldInvariants.h"

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <glm/gtc/quaternion.hpp>

#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/time/Time.h"
#include "scenes/CoinLedger.h"

namespace {

constexpr int kUILayer = 9;  // the collection viewer shows figures there, off the field
// The table's footprint (x across, z from the back wall to the front edge), less a margin: a
// coin that falls off an edge may graze the table's side on its way down.
constexpr float kTableHalfWidth = 3.6f - 0.5f;
constexpr float kTableBackZ = -10.0f + 0.5f;
constexpr float kTableFrontZ = 7.2f - 0.5f;
// A coin's centre lies half its thickness above what it rests on; this much below the top
// face it has sunk into the table.
constexpr float kSunkDepth = 0.15f;
// Down to this far under the table's top a coin in the footprint came through the table;
// further down, coins that fell off an edge may drift in under it.
constexpr float kUnderDepth = 3.0f;
// The catcher under everything lies at -30; a coin below it has left the world.
constexpr float kLostBelow = -32.0f;
// A coin's centre this deep inside the pusher's box is inside the pusher.
constexpr float kInsideDepth = 0.05f;

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

std::string Vec(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    return text;
}

// The top face of the table, from the floor object's box, or its shipped value.
float TableTop() {
    if (engine::GameObject* bottom = engine::SceneManager::Get().Find("/house/bottom")) {
        const auto& t = bottom->GetTransform();
        return t.Position().y + 0.5f * t.LossyScale().y;
    }
    return 0.017f;
}

float TableBottom() {
    if (engine::GameObject* bottom = engine::SceneManager::Get().Find("/house/bottom")) {
        const auto& t = bottom->GetTransform();
        return t.Position().y - 0.5f * t.LossyScale().y;
    }
    return -0.983f;
}

}  // namespace

std::vector<engine::GameObject*> FieldInvariants::FieldCoins() {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* obj : engine::SceneManager::Get().FindGameObjectsWithTag("t_coin")) {
        if (!obj->IsDestroyed() && obj->Layer() != kUILayer &&
            obj->GetComponent<DropCoinScript>()) {
            out.push_back(obj);
        }
    }
    return out;
}

FieldInvariants::FieldInvariants(Limits limits) : m_limits(limits) {}

std::optional<std::string> FieldInvariants::Check() {
    if (auto breach = CheckLedger()) {
        return breach;
    }
    if (auto breach = CheckTransforms()) {
        return breach;
    }
    if (auto breach = CheckCoinPlaces()) {
        return breach;
    }
    if (auto breach = CheckPools()) {
        return breach;
    }
    return CheckMemory(engine::Time::GameTime(), ResidentKilobytes());
}

std::optional<std::string> FieldInvariants::CheckLedger() {
    const CoinLedger::Totals& t = CoinLedger::Current();
    if (!t.started) {
        return std::nullopt;
    }
    if (t.unexplained != 0 ||
        t.start + t.paid + t.regenerated + t.gifts + t.bought - t.shots - t.spent != t.end) {
        return "coin ledger does not balance: " + CoinLedger::ToJson();
    }
    return std::nullopt;
}

std::optional<std::string> FieldInvariants::CheckTransforms() {
    std::optional<std::string> breach;
    engine::SceneManager::Get().ForEachObject([&](engine::GameObject* obj) {
        if (breach) {
            return;
        }
        const auto& t = obj->GetTransform();
        if (!Finite(t.LocalPosition()) || !Finite(t.LocalRotation()) || !Finite(t.LocalScale())) {
            breach = "transform of " + obj->Path() + " is not finite: position " +
                     Vec(t.LocalPosition());
        }
    });
    return breach;
}

std::optional<std::string> FieldInvariants::CheckCoinPlaces() {
    const GameManager* gm = GameManager::Manager;
    if (!gm) {
        return std::nullopt;
    }
    const float top = TableTop();
    const float bottom = TableBottom();
    std::vector<const engine::GameObject*> suspects;
    engine::GameObject* pusher = engine::SceneManager::Get().Find("/house/pusher");
    glm::vec3 pusherAt(0.0f);
    glm::vec3 pusherHalf(-1.0f);
    if (pusher) {
        pusherAt = pusher->GetTransform().Position();
        pusherHalf = 0.5f * pusher->GetTransform().LossyScale() - glm::vec3(kInsideDepth);
    }
    for (const engine::GameObject* obj : FieldCoins()) {
        const glm::vec3 p = obj->GetTransform().Position();
        const bool overTable =
            std::abs(p.x) < kTableHalfWidth && p.z > kTableBackZ && p.z < kTableFrontZ;
        // A blast (a figure landing) may press a coin into the table or the pusher for a
        // moment: a coin is in them when it is still there at the next look.
        auto stillThere = [&] {
            suspects.push_back(obj);
            return std::find(m_suspects.begin(), m_suspects.end(), obj) != m_suspects.end();
        };
        if (overTable && p.y < bottom && p.y > top - kUnderDepth) {
            m_suspects = suspects;
            return "coin " + obj->Path() + " at " + Vec(p) + " fell through the table";
        }
        if (overTable && p.y < top - kSunkDepth && p.y >= bottom && stillThere()) {
            m_suspects = suspects;
            return "coin " + obj->Path() + " at " + Vec(p) + " is stuck inside the table";
        }
        if (p.y < kLostBelow) {
            return "coin " + obj->Path() + " at " + Vec(p) + " fell past every catcher";
        }
        const glm::vec3 d = glm::abs(p - pusherAt);
        if (pusher && d.x < pusherHalf.x && d.y < pusherHalf.y && d.z < pusherHalf.z &&
            stillThere()) {
            m_suspects = suspects;
            return "coin " + obj->Path() + " at " + Vec(p) + " is stuck inside the pusher at " +
                   Vec(pusherAt);
        }
    }
    m_suspects = std::move(suspects);
    return std::nullopt;
}

std::optional<std::string> FieldInvariants::CheckPools() const {
    const GameManager* gm = GameManager::Manager;
    if (!gm) {
        return std::nullopt;
    }
    auto over = [](const char* what, size_t n, size_t limit) {
        return what + std::string(" pool holds ") + std::to_string(n) + ", more than " +
               std::to_string(limit);
    };
    const size_t coins = gm->m_medallist.size() + FieldCoins().size();
    if (coins > m_limits.coinPool) {
        return over("coin", coins, m_limits.coinPool);
    }
    if (gm->m_shotlist.size() > m_limits.shotPool) {
        return over("shot", gm->m_shotlist.size(), m_limits.shotPool);
    }
    if (gm->m_payflierlist.size() > m_limits.payFliers) {
        return over("pay flier", gm->m_payflierlist.size(), m_limits.payFliers);
    }
    const int queued = gm->NormalQueueCount() + gm->SpecialQueueCount();
    if (queued > m_limits.queuedCoins || gm->NormalQueueCount() < 0 ||
        gm->SpecialQueueCount() < 0) {
        return "coin queues hold " + std::to_string(queued) + " coins, more than " +
               std::to_string(m_limits.queuedCoins);
    }
    return std::nullopt;
}

std::optional<std::string> FieldInvariants::CheckMemory(double gameTime, int64_t memoryKb) {
    if (memoryKb <= 0 || gameTime < m_limits.memoryFromSeconds) {
        return std::nullopt;
    }
    if (m_baselineKb == 0) {
        m_baselineKb = memoryKb;
        return std::nullopt;
    }
    const double limit = static_cast<double>(m_baselineKb) * (1.0 + m_limits.memoryGrowth);
    if (static_cast<double>(memoryKb) > limit) {
        return "memory grew from " + std::to_string(m_baselineKb) + " kB to " +
               std::to_string(memoryKb) + " kB since game second " +
               std::to_string(static_cast<int64_t>(m_limits.memoryFromSeconds));
    }
    return std::nullopt;
}

int64_t FieldInvariants::ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0;
    int64_t resident = 0;
    if (!(statm >> size >> resident)) {
        return 0;
    }
    return resident * static_cast<int64_t>(sysconf(_SC_PAGESIZE)) / 1024;
}
