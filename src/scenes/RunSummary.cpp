/*
 * Builds the end-of-run report as one string, line by line, from the totals held by CoinLedger,
 * PlayStats and UserInfo. Parts with no source are left out: the coin line needs a started ledger
 * and the level line a loaded profile. Only the jackpot line varies in length, so it is put
 * together separately and wrapped before it joins the rest.
 */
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

// Sized to fit: a long game's prize list is longer than any fixed buffer.
std::string Line(const char* format, auto... args) {
    // The first call only measures; the second writes, with one byte more for the terminator,
    // which lands on the string's own.
    const int size = std::snprintf(nullptr, 0, format, args...);
    if (size <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(size), '\0');
    std::snprintf(text.data(), text.size() + 1, format, args...);
    return text;
}

// The prizes wrap under the first one, so a terminal shows them as a short block.
constexpr size_t kLineWidth = 96;
// The twelve spaces match the width of "  jackpots  ", so wrapped prizes line up under the count.
constexpr const char* kContinued = "\n            ";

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
        // The second number is the reciprocal of m_nextexp: 0.005 prints as 200, and zero or less
        // prints as 0.
        out += Line("  level     %d (experience %.0f of %.0f)\n", user->m_level, user->m_exp,
                    user->m_nextexp > 0.0f ? 1.0f / user->m_nextexp : 0.0f);
    }
    std::string jackpots = Line("  jackpots  %lld", static_cast<long long>(s.jackpots));
    size_t lineStart = 0;
    bool first = true;
    for (int i = 0; i < PlayStats::kSlots; ++i) {
        const long long n = s.jackpotSlots[static_cast<size_t>(i)];
        if (n <= 0) {
            continue;
        }
        const std::string prize = std::to_string(n) + "x " + kSlotNames[i];
        if (first) {
            jackpots += ": ";
        } else if (jackpots.size() - lineStart + 2 + prize.size() > kLineWidth) {
            jackpots += ",";
            // One past the comma skips the newline that kContinued begins with, so widths are
            // measured from the new line's first character.
            lineStart = jackpots.size() + 1;
            jackpots += kContinued;
        } else {
            jackpots += ", ";
        }
        jackpots += prize;
        first = false;
    }
    out += jackpots + "\n";
    out += Line("  bosses    %lld met, %lld beaten\n", static_cast<long long>(s.bossesMet),
                static_cast<long long>(s.bossesBeaten));
    // Boss figures are counted apart from the others, so the total adds both: 4 and 1 print as 5
    // gained.
    out += Line("  figures   %lld gained (%lld boss figures)\n",
                static_cast<long long>(s.figuresGot + s.bossFiguresGot),
                static_cast<long long>(s.bossFiguresGot));
    return out;
}
