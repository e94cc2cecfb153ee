/*
 * Keeps a running coin account by comparing a snapshot of the last look with one taken now and
 * sorting the difference into totals. The registered system clears the account when it is
 * constructed and calls Observe() from its end-of-frame hook. g_last is the base of each
 * difference and g_totals collects the results, so the two are reset together.
 */
#include "scenes/CoinLedger.h"

#include <nlohmann/json.hpp>

#include "definitions/PlayStats.h"
#include "effects/SoundManager.h"
#include "platform/app/EngineSystem.h"
#include "profile/UserInfo.h"

namespace {

struct Seen {
    int64_t coins = 0;
    uint64_t shots = 0;
    uint64_t refills = 0;
    uint64_t falls = 0;
    uint64_t results = 0;
    int64_t bought = 0;
    int64_t spent = 0;
};

CoinLedger::Totals g_totals;
Seen g_last;

Seen Look() {
    Seen s;
    s.coins = UserInfo::Manager ? UserInfo::Manager->CoinNum : 0;
    if (const SoundManager* sound = SoundManager::Manager) {
        s.shots = sound->PlayRequests("shot") + sound->PlayRequests("doubleshot") +
                  sound->PlayRequests("multishot");
        s.refills = sound->PlayRequests("refillcoin");
        s.falls = sound->PlayRequests("fallfront");
        s.results = sound->PlayRequests("jackpotresult");
    }
    s.bought = PlayStats::Get().Current().coinsBought;
    s.spent = PlayStats::Get().Current().coinsSpentOnItems;
    return s;
}

// Observes every engine's frames; a new engine starts a new ledger.
class CoinLedgerSystem : public engine::EngineSystem {
public:
    CoinLedgerSystem() { CoinLedger::Reset(); }
    void EndOfFrame() override { CoinLedger::Observe(); }
};
ENGINE_REGISTER_SYSTEM(CoinLedgerSystem, 900);

}  // namespace

const CoinLedger::Totals& CoinLedger::Current() {
    return g_totals;
}

void CoinLedger::Reset() {
    g_totals = Totals{};
    g_last = Seen{};
}

void CoinLedger::Observe() {
    // Without a profile g_last stays as it was, so the next look covers the whole gap.
    if (!UserInfo::Manager) {
        return;
    }
    const Seen now = Look();
    // The first look only sets the base: sounds and purchases counted before it never reach the
    // totals.
    if (!g_totals.started) {
        g_totals.started = true;
        g_totals.start = g_totals.end = now.coins;
        g_last = now;
        return;
    }
    // A sound manager that came later (or went) restarts its counts: take them as they are.
    auto since = [](uint64_t a, uint64_t b) { return a >= b ? static_cast<int64_t>(a - b) : 0; };
    // A count below the last one gives 0, and g_last then takes the lower number as the new base.
    const int64_t shots = since(now.shots, g_last.shots);
    const int64_t refills = since(now.refills, g_last.refills);
    const int64_t change = now.coins - g_last.coins;
    const int64_t bought = now.bought - g_last.bought;
    const int64_t spent = now.spent - g_last.spent;
    // What is left once shots, refills and shop movements are taken out. From 50 to 53 coins with
    // two shots it is 3 + 2 = 5, which a coin falling in that frame books as paid.
    int64_t rest = change + shots - refills - bought + spent;
    g_totals.shots += shots;
    g_totals.regenerated += refills;
    g_totals.bought += bought;
    g_totals.spent += spent;
    // The jackpot is tested first, so a frame with both sounds books the whole rise as a gift. A
    // negative rest skips both tests and ends as unexplained.
    if (rest > 0 && since(now.results, g_last.results) > 0) {
        g_totals.gifts += rest;
        rest = 0;
    }
    if (rest > 0 && since(now.falls, g_last.falls) > 0) {
        g_totals.paid += rest;
        rest = 0;
    }
    if (rest != 0) {
        g_totals.unexplained += rest;
        ++g_totals.unexplainedFrames;
    }
    g_totals.end = now.coins;
    g_last = now;
}

std::string CoinLedger::ToJson() {
    const Totals& t = g_totals;
    if (!t.started) {
        return "null";
    }
    // The balanced sum leaves unexplained out, so it turns false whenever unexplained is not 0.
    const nlohmann::json out = {
        {"start", t.start},
        {"paid", t.paid},
        {"regenerated", t.regenerated},
        {"gifts", t.gifts},
        {"bought", t.bought},
        {"spent_on_items", t.spent},
        {"shots", t.shots},
        {"unexplained", t.unexplained},
        {"unexplained_frames", t.unexplainedFrames},
        {"end", t.end},
        {"balanced",
         t.start + t.paid + t.regenerated + t.gifts + t.bought - t.shots - t.spent == t.end},
    };
    return out.dump();
}
