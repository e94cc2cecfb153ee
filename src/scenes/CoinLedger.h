#pragma once
// An independent account of the player's coins, kept from outside the field: every change of
// the coin count is matched against what the game did in the same frame, as the player hears
// it. A shot ("shot", "doubleshot", "multishot") spends one coin, a regeneration ("refillcoin")
// adds one, a rise in a frame where something fell over the front edge ("fallfront") is a
// payout, a rise with the jackpot's result ("jackpotresult") is a gift. Whatever none of these
// explains is counted as unexplained: a coin created or lost by a fault.
//
// Coins bought in the shop and coins paid for items there come from the play counts
// (PlayStats), which the profile's buy operations keep.
//
// start + paid + regenerated + gifts + bought + unexplained - shots - spent == end always
// holds; a sound game keeps unexplained at 0. Observed once per frame at the end of the frame, from
// the first frame in which a profile exists, for the running engine. Main thread only.
#include <cstdint>
#include <string>

class CoinLedger {
public:
    struct Totals {
        bool started = false;
        int64_t start = 0;
        int64_t paid = 0;
        int64_t regenerated = 0;
        int64_t gifts = 0;
        int64_t bought = 0;  // coin packs from the shop
        int64_t spent = 0;   // coins paid for items in the shop
        int64_t shots = 0;
        int64_t unexplained = 0;
        int64_t end = 0;
        int64_t unexplainedFrames = 0;
    };

    CoinLedger() = delete;
    static const Totals& Current();
    static void Reset();
    // One look at the profile and the game's sounds since the last look.
    static void Observe();
    static std::string ToJson();
};
