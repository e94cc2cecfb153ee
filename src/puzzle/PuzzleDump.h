#pragma once
// The "puzzle" and "jackpot" sections of the --dump-state file: what the jewel machine and the
// jackpot roulette of the running game scene have done (deals, groups paid and what they paid,
// jackpot events run and the prizes granted) and where they stand now. Main thread only.
#include <string>
#include <string_view>

class PuzzleDump {
public:
    PuzzleDump() = delete;
    // Adds both sections to the running engine once, however many game scenes start.
    static void Install();
    static std::string PuzzleJson();
    static std::string JackpotJson();
    // The eLotteSlot name of a prize slot ("GetCoin_10" ...), "?" outside 0..17.
    static std::string_view SlotName(int slot);
    // The short name of an eCoinType coin ("coinshower") or item ("Lucky"), "?" for others.
    static std::string_view CoinTypeName(int cointype);
};
