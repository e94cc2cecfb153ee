// The coin pool, the initial table, the two coin queues, the shower and coin conversion.
//
// Each queue is a ring of ten slots (empty when both indices are equal, so it holds nine). An
// entry that arrives while the ring is full waits in an overflow list and moves into the ring
// as the ring drains, so the order is kept and nothing is overwritten; in the usual case the
// ring alone is used, at its usual rates.
#include <algorithm>
#include <cstdio>

#include "definitions/WellRandom.h"
#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "platform/core/SceneManager.h"

namespace {

// Steps a ring index forward and wraps it, so with ten slots 4 goes to 5 and 9 goes back to 0.
template <size_t N>
int NextIndex(int i) {
    return (i + 1) % static_cast<int>(N);
}

// One slot stays unused so that a full ring can be told from an empty one. With ten slots, s = 3
// and e = 2 is full and holds nine entries.
template <size_t N>
bool RingFull(int s, int e) {
    return NextIndex<N>(e) == s;
}

// The size is added before the remainder because e may have wrapped below s: s = 8 and e = 2 gives
// (2 - 8 + 10) % 10 = 4.
template <size_t N>
int RingCount(int s, int e) {
    return (e - s + static_cast<int>(N)) % static_cast<int>(N);
}

}  // namespace

// Takes the coin returned last and removes it from the pool, so the caller has it to itself until
// ReturnMedal. The template is cloned only when the pool is empty, and null comes back only when
// there is no template either, which is why callers test the result.
DropCoinScript* GameManager::GetEmptyMedal() {
    if (!m_medallist.empty()) {
        DropCoinScript* coin = m_medallist.back();
        m_medallist.pop_back();
        return coin;
    }
    if (!m_src_medal) {
        return nullptr;
    }
    engine::GameObject* obj = engine::Instantiate(m_src_medal, m_src_medal->Parent());
    obj->SetName("neo");
    DropCoinScript* coin = obj->GetComponent<DropCoinScript>();
    if (!coin) {
        std::fprintf(stderr, "field: the coin template %s has no DropCoinScript\n",
                     m_src_medal->Path().c_str());
        coin = obj->AddComponent<DropCoinScript>();
    }
    // Runs for new clones only. A pooled coin comes out as it was left, and the caller places it
    // with SetTable or DropStart.
    coin->Create();
    return coin;
}

void GameManager::ReturnMedal(DropCoinScript* coin) {
    // The search keeps a coin from entering the pool twice; otherwise GetEmptyMedal could hand the
    // same coin to two callers.
    if (coin && std::find(m_medallist.begin(), m_medallist.end(), coin) == m_medallist.end()) {
        m_medallist.push_back(coin);
    }
}

// Lays sixteen coins in a grid of four by four, 1.5 apart on both axes. A place for which no coin
// can be had stays empty.
void GameManager::initCoinTable() {
    static constexpr float kRows[] = {1.75f, 3.25f, 4.75f, 6.25f};
    static constexpr float kColumns[] = {2.25f, 0.75f, -0.75f, -2.25f};
    for (float z : kRows) {
        for (float x : kColumns) {
            if (DropCoinScript* coin = GetEmptyMedal()) {
                coin->SetTable(glm::vec3(x, 0.117f, z));
            }
        }
    }
}

void GameManager::pushSpecialCoin(eCoinType cointype) {
    if (!m_sc_overflow.empty() || RingFull<specialcoin_max>(m_sc_s_idx, m_sc_e_idx)) {
        m_sc_overflow.push_back(cointype);
        return;
    }
    m_sc_list[static_cast<size_t>(m_sc_e_idx)] = cointype;
    m_sc_e_idx = NextIndex<specialcoin_max>(m_sc_e_idx);
}

void GameManager::pushNormalCoin(float x) {
    // Clamping before the entry is stored means the ring and the overflow hold only playable
    // positions: a hit at x = 4.1 waits as 3.3.
    x = std::clamp(x, -dropend_x, dropend_x);
    // Looking at the overflow too keeps a new entry behind those already waiting.
    if (!m_nc_overflow.empty() || RingFull<normalcoin_max>(m_nc_s_idx, m_nc_e_idx)) {
        m_nc_overflow.push_back(x);
        return;
    }
    m_nc_list[static_cast<size_t>(m_nc_e_idx)] = x;
    m_nc_e_idx = NextIndex<normalcoin_max>(m_nc_e_idx);
}

int GameManager::NormalQueueCount() const {
    return RingCount<normalcoin_max>(m_nc_s_idx, m_nc_e_idx) +
           static_cast<int>(m_nc_overflow.size());
}

int GameManager::SpecialQueueCount() const {
    return RingCount<specialcoin_max>(m_sc_s_idx, m_sc_e_idx) +
           static_cast<int>(m_sc_overflow.size());
}

// The caller must have checked that the ring is not empty, since the read here does not. Each drop
// refills the slot it frees, so the ring stays full while anything waits in the overflow, and
// testing the ring alone is enough to know whether the queue is empty.
void GameManager::dropNormalCoin() {
    const float x = m_nc_list[static_cast<size_t>(m_nc_s_idx)];
    // The start must advance before the refill, to make room. From s = 3, e = 2 it becomes 4, the
    // waiting entry goes into slot 2, and e = 3 makes the ring full again.
    m_nc_s_idx = NextIndex<normalcoin_max>(m_nc_s_idx);
    if (!m_nc_overflow.empty()) {
        const float waiting = m_nc_overflow.front();
        m_nc_overflow.pop_front();
        m_nc_list[static_cast<size_t>(m_nc_e_idx)] = waiting;
        m_nc_e_idx = NextIndex<normalcoin_max>(m_nc_e_idx);
    }
    dropCoin(glm::vec3(x, coindrop_y, coindrop_z), eCoinType::eCoinType_def);
}

void GameManager::dropSpecialCoin() {
    const eCoinType type = m_sc_list[static_cast<size_t>(m_sc_s_idx)];
    m_sc_s_idx = NextIndex<specialcoin_max>(m_sc_s_idx);
    if (!m_sc_overflow.empty()) {
        const eCoinType waiting = m_sc_overflow.front();
        m_sc_overflow.pop_front();
        m_sc_list[static_cast<size_t>(m_sc_e_idx)] = waiting;
        m_sc_e_idx = NextIndex<specialcoin_max>(m_sc_e_idx);
    }
    // The queue keeps only the type; the place is drawn at the moment of the drop.
    const float x = WellRandom::Range(-itemdrop_x, itemdrop_x);
    const float z = WellRandom::Range(0.0f, itemdrop_z);
    const glm::vec3 pos(x, itemdrop_y, z);
    const int value = ToInt(type);
    // Coins and game items are separate ranges of the enum, each with an exclusive upper bound. A
    // value in neither has already left the queue and drops nothing.
    if (value >= ToInt(eCoinType::eCoinType_def) && value < ToInt(eCoinType::eCoinType_CoinMax)) {
        dropCoin(pos, type);
    } else if (value >= ToInt(eCoinType::Start) &&
               value < ToInt(eCoinType::eCoinType_GameItemMax)) {
        dropGameItem(pos, type);
    }
}

void GameManager::dropCoin(const glm::vec3& pos, eCoinType cointype) {
    if (DropCoinScript* coin = GetEmptyMedal()) {
        coin->DropStart(pos, cointype);
    }
}

// Converts the first tagged coin that accepts the change and stops there. If none does, the coin
// is queued as a special drop, so the player still gets it. Types other than the big and the 5
// coin are ignored.
void GameManager::ChangeCoin(eCoinType cointype) {
    const bool big = cointype == eCoinType::eCoinType_big;
    if (!big && cointype != eCoinType::eCoinType_5coin) {
        return;
    }
    for (engine::GameObject* obj : engine::SceneManager::Get().FindGameObjectsWithTag("t_coin")) {
        DropCoinScript* coin = obj->GetComponent<DropCoinScript>();
        if (coin && (big ? coin->ChangeBigCoin() : coin->Change5Coin())) {
            PlaySound(big ? "bigcoin" : "5coin");
            return;
        }
    }
    pushSpecialCoin(cointype);
}

// Adds to what is still to fall, so a shower of 20 started with 5 left makes 25.
void GameManager::StartShowerCoin(int coincount) {
    m_showercoincount += coincount;
}
