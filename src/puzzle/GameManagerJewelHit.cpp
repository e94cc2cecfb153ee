// The prize of one matched jewel group, paid onto the field through the coin queues.
#include <array>

#include "definitions/GameDefine.h"
#include "definitions/JewelDefine.h"
#include "field/GameManager.h"
#include "puzzle/JewelMachine.h"

namespace {

// One row per jewel kind: a smaller group pays the coin, a larger one the item instead.
struct JewelPrize {
    eCoinType coin;
    // Five-coins and big coins are made from a coin already on the field when one can change.
    bool change;
    eCoinType item;
};

// Indexed directly by jewel kind, so the row order must follow the kind numbers. If DEF_JEWEL_MAX
// grew without a new row, the missing one would be zero-filled without a compile error.
constexpr std::array<JewelPrize, JewelDefine::DEF_JEWEL_MAX> kPrizes = {{
    {eCoinType::eCoinType_coinshower, false, eCoinType::Lucky},
    {eCoinType::eCoinType_wall, false, eCoinType::Wall},
    {eCoinType::eCoinType_ice, false, eCoinType::Ice},
    {eCoinType::eCoinType_5coin, true, eCoinType::MultiShot},
    {eCoinType::eCoinType_2coin, false, eCoinType::DoubleShot},
    {eCoinType::eCoinType_big, true, eCoinType::Unlimited},
    {eCoinType::eCoinType_10xp, false, eCoinType::DoubleCoin},
    {eCoinType::eCoinType_Q, false, eCoinType::RandomItem},
    {eCoinType::eCoinType_30xp, false, eCoinType::DoubleCoin},
}};

}  // namespace

// The count is the surplus, not the group size: JewelMachine subtracts DEF_JEWEL_SET first, so 0
// is a valid smallest group.
void GameManager::JewelHit(int jewelidx, int jewelcount) {
    if (jewelidx < 0 || jewelidx >= JewelDefine::DEF_JEWEL_MAX || jewelcount < 0) {
        return;
    }
    const JewelPrize& prize = kPrizes[static_cast<size_t>(jewelidx)];
    JewelMachine::Record* record = m_SlotMachine ? &m_SlotMachine->m_record : nullptr;
    // A large enough surplus pays the item alone, with no coin and no shower. This path returns
    // early and so has to end the tutorial itself.
    if (jewelcount >= GameDefine::jewelchance_gameitem) {
        pushSpecialCoin(prize.item);
        if (record) {
            ++record->itemsqueued;
            ++record->specialqueue[ToInt(prize.item)];
        }
        if (m_status == eGameManagerStatus::Tutorial) {
            TutorialPuzzleEnd();
        }
        return;
    }
    if (prize.change) {
        ChangeCoin(prize.coin);
    } else {
        pushSpecialCoin(prize.coin);
    }
    // Each surplus jewel adds one coin to the shower; a group with none gets only its coin above.
    m_showercoincount += jewelcount;
    if (record) {
        ++(prize.change ? record->coinschanged : record->coinsqueued);
        record->showercoins += jewelcount;
        if (!prize.change) {
            ++record->specialqueue[ToInt(prize.coin)];
        }
    }
    if (m_status == eGameManagerStatus::Tutorial) {
        TutorialPuzzleEnd();
    }
}
