/*
 * Turns the records of the jewel machine and the jackpot machine into JSON text for the engine's
 * state dump. Install registers one callback per section, and each callback builds its text from
 * the live game objects when it is called, so the values are those of that moment. The name tables
 * turn the numeric slots, coins and items of the records into readable words. A section whose
 * machine does not exist is written as JSON null.
 */
#include "puzzle/PuzzleDump.h"

#include <array>
#include <nlohmann/json.hpp>

#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "puzzle/JackpotMachine.h"
#include "puzzle/JewelMachine.h"
#include "scenes/SceneGameWithPuzzle.h"

namespace {

// Indexed directly by slot number, so the order must follow the slot enum. A missing entry would
// still compile and leave an empty name at the end.
constexpr std::array<std::string_view, JackpotMachine::slotitem_max> kSlotNames = {
    "GetCoin_10",        "GetCoin_20",     "GetCoin_50",      "GetCoin_100",   "GetCoin_200",
    "GetCoin_300",       "GetCoin_400",    "DropCoin_20",     "DropCoin_30",   "DropCoin_40",
    "DropCoin_50",       "ItemWall",       "ItemDoubleShot",  "ItemMultiShot", "ItemIce",
    "ItemUnlimitedShot", "ItemDoubleCoin", "RandomCollection"};

constexpr std::array<std::string_view, 10> kCoinNames = {
    "def", "2coin", "5coin", "10xp", "30xp", "wall", "big", "coinshower", "ice", "Q"};
constexpr std::array<std::string_view, 8> kItemNames = {
    "Ice", "Wall", "Unlimited", "MultiShot", "DoubleShot", "Lucky", "RandomItem", "DoubleCoin"};

}  // namespace

// Two ranges share one number space: coins count from 0, items from eCoinType::Start. The coin
// table is asked first; Start + 5, if outside the coin range, gives "Lucky".
std::string_view PuzzleDump::CoinTypeName(int cointype) {
    if (cointype >= 0 && cointype < static_cast<int>(kCoinNames.size())) {
        return kCoinNames[static_cast<size_t>(cointype)];
    }
    const int item = cointype - ToInt(eCoinType::Start);
    if (item >= 0 && item < static_cast<int>(kItemNames.size())) {
        return kItemNames[static_cast<size_t>(item)];
    }
    return "?";
}

std::string_view PuzzleDump::SlotName(int slot) {
    if (slot < 0 || slot >= JackpotMachine::slotitem_max) {
        return "?";
    }
    return kSlotNames[static_cast<size_t>(slot)];
}

void PuzzleDump::Install() {
    // Remembers the engine that has the sections, so a second game scene in the same engine adds
    // nothing. With no current engine nothing is remembered, and a later call can still install.
    static const engine::Engine* installedIn = nullptr;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine == installedIn) {
        return;
    }
    installedIn = engine;
    engine->AddDumpSection("puzzle", [] { return PuzzleJson(); });
    engine->AddDumpSection("jackpot", [] { return JackpotJson(); });
}

std::string PuzzleDump::PuzzleJson() {
    const GameManager* gm = GameManager::Manager;
    const JewelMachine* m = gm ? gm->m_SlotMachine.get() : nullptr;
    if (!m) {
        return "null";
    }
    const JewelMachine::Record& r = m->m_record;
    // Created as an object so that an empty queue is written as {} and not as null; the prize list
    // below is created as an array for the same reason.
    nlohmann::json queued = nlohmann::json::object();
    for (const auto& [type, count] : r.specialqueue) {
        queued[std::string(CoinTypeName(type))] = count;
    }
    nlohmann::json out = {
        {"state", ToInt(m->m_machinestate)},
        {"waiting_pulls", m->m_dolever},
        {"deals", r.deals},
        {"groups_paid", r.groups},
        {"lost_pulls", r.lostpulls},
        {"special_coins_queued", r.coinsqueued},
        {"coins_changed", r.coinschanged},
        {"items_queued", r.itemsqueued},
        {"shower_coins_added", r.showercoins},
        {"special_queue_by_kind", std::move(queued)},
    };
    return out.dump();
}

std::string PuzzleDump::JackpotJson() {
    const SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance;
    const JackpotMachine* m = scene ? scene->m_JackpotMachine.get() : nullptr;
    if (!m) {
        return "null";
    }
    const JackpotMachine::Record& r = m->m_record;
    nlohmann::json prizes = nlohmann::json::array();
    for (const JackpotMachine::Record::Prize& p : r.prizes) {
        prizes.push_back(
            {{"slot", p.slot},
             {"prize", SlotName(p.slot)},
             {"coins_granted", p.coins},
             {"item_granted", p.item < 0 ? "none" : kItemNames[static_cast<size_t>(p.item)]},
             {"shower_coins", p.shower}});
    }
    // The scene pointer is set here, because m could only come from it.
    nlohmann::json out = {
        {"on_screen", scene->m_status == eGameStatus::eGameStatus_JackPot},
        {"phase", scene->m_JackPotFrameIndex},
        {"events_started", r.events},
        {"spins", r.spins},
        {"events_completed", r.completed},
        {"prizes", std::move(prizes)},
    };
    return out.dump();
}
