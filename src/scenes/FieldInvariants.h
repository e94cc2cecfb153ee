#pragma once
// What must hold on the game field at every moment of a long run: the coin ledger balances,
// no transform is NaN or infinite, no coin lies in or under the table or inside the pusher,
// the field's pools stay within their sizes, and the process's memory stays flat once the
// game has settled. A coin pressed into the table or the pusher counts once it stays there
// from one look to the next; one under the table counts at once. Check() looks at the running game
// and names the first thing that does not hold. It reads the scene and never changes it. Main
// thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class FieldInvariants {
public:
    struct Limits {
        size_t coinPool = 4000;   // medal coins made: on the field and in the pool
        size_t shotPool = 64;     // shots made: a heart stock of five, three shots each
        size_t payFliers = 64;    // fly-up sprites made
        int queuedCoins = 20000;  // coins waiting in the two drop queues
        double memoryGrowth = 0.10;
        double memoryFromSeconds = 3600.0;  // the baseline is taken at this game time
    };

    explicit FieldInvariants(Limits limits);
    FieldInvariants() : FieldInvariants(Limits{}) {}

    // The first breach, described for a person; nullopt when all holds.
    std::optional<std::string> Check();

    // The medal coins on the field now.
    static std::vector<engine::GameObject*> FieldCoins();
    // Resident memory of this process in kilobytes (0 where it cannot be read).
    static int64_t ResidentKilobytes();

    // The pieces, for tests and for callers that check one thing.
    static std::optional<std::string> CheckLedger();
    static std::optional<std::string> CheckTransforms();
    // A coin in the table or the pusher counts when it is still there at the next call.
    std::optional<std::string> CheckCoinPlaces();
    std::optional<std::string> CheckPools() const;
    // memoryKb at gameTime; the baseline is the first reading at or after the settling time.
    std::optional<std::string> CheckMemory(double gameTime, int64_t memoryKb);

private:
    Limits m_limits;
    int64_t m_baselineKb = 0;
    // Coins found in the table or the pusher at the last look.
    std::vector<const engine::GameObject*> m_suspects;
};
