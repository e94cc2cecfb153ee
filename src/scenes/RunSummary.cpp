#include "scenes/RunSummary.h"

#include <cstdio>

#include "definitions/PlayStats.h"
#include "profile/UserInfo.h"
#include "scenes/CoinLedger.h"

namespace {

// The roulette's prizes, in slot order, as the summary names them.
const char* const kSlotNames[PlayStats::kSlots] = {
    "10 coins",        "20 coins",    "50 coins",       "100 coins",      "200 coins",
    "300 coins",       "400 coins",   "20-coin shower", "30-coin shower", "40-coin shower",
    "50-coin shower",  "wall",        "double shot",    "multi shot",     "ice",
    "unlimited shots", "double coin", "random figure"};

std::string Line(const char* format, auto... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

}  // namespace

std::string RunSummary::Text() {
    const CoinLedger::Totals& ledger = CoinLedger::Current();
    const PlayStats::Totals& s = PlayStats::Get().Current();
    std::string out = "pusher: the game\n";
    if (ledger.started) {
        const long long won = ledger.paid + ledger.regenerated + ledger.gifts;
        out += Line(
            "  coins     %lld at the start, %lld at the end: %lld won (%lld paid out, "
            "%lld regenerated, %lld jackpot gifts), %lld spent on shots\n",
            static_cast<long long>(ledger.start), static_cast<long long>(ledger.end), won,
            static_cast<long long>(ledger.paid), static_cast<long long>(ledger.regenerated),
            static_cast<long long>(ledger.gifts), static_cast<long long>(ledger.shots));
    }
    out += Line("  shots     %lld coins shot, %lld hits (%lld on bosses)\n",
                static_cast<long long>(ledger.shots), static_cast<long long>(s.hits),
                static_cast<long long>(s.bossHits));
    if (const UserInfo* user = UserInfo::Manager) {
        out += Line("  level     %d (experience %.0f of %.0f)\n", user->m_level, user->m_exp,
                    user->m_nextexp > 0.0f ? 1.0f / user->m_nextexp : 0.0f);
    }
    std::string prizes;
    for (int i = 0; i < PlayStats::kSlots; ++i) {
        const long long n = s.jackpotSlots[static_cast<size_t>(i)];
        if (n > 0) {
            prizes += (prizes.empty() ? ": " : ", ") + std::to_string(n) + "x " + kSlotNames[i];
        }
    }
    out += Line("  jackpots  %lld%s\n", static_cast<long long>(s.jackpots), prizes.c_str());
    out += Line("  bosses    %lld met, %lld beaten\n", static_cast<long long>(s.bossesMet),
                static_cast<long long>(s.bossesBeaten));
    out += Line("  figures   %lld gained (%lld boss figures)\n",
                static_cast<long long>(s.figuresGot + s.bossFiguresGot),
                static_cast<long long>(s.bossFiguresGot));
    return out;
}
