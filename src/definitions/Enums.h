#pragma once
// The game's shared vocabulary. Every value here is stored or used as an index: never renumber.
// Names that share a value are aliases. All enumerations are scoped (`Ice` is both a coin kind
// and an item) with a 32-bit signed base; ToInt() gives the value. The state enumerations owned
// by single classes are in StateEnums.h, the string-table lines in StrIndex.h.
#include <cstdint>

#include "definitions/EnumValue.h"
#include "definitions/StateEnums.h"
#include "definitions/StrIndex.h"

// A coin kind on the pusher field; from 100 on an item that travels through the coin queue and
// drops as an item object (item kind = value - 100, see CoinTypeToGameItem).
enum class eCoinType : int32_t {
    eCoinType_def = 0,
    eCoinType_2coin = 1,
    eCoinType_5coin = 2,
    eCoinType_10xp = 3,
    eCoinType_30xp = 4,
    eCoinType_wall = 5,
    eCoinType_big = 6,
    eCoinType_coinshower = 7,
    eCoinType_ice = 8,
    eCoinType_Q = 9,
    eCoinType_CoinMax = 10,
    Start = 100,
    Ice = 100,
    Wall = 101,
    Unlimited = 102,
    MultiShot = 103,
    DoubleShot = 104,
    Lucky = 105,
    RandomItem = 106,
    DoubleCoin = 107,
    eCoinType_GameItemMax = 108,
    eCoinType_AllMax = 109,
};

// The items the player owns and uses.
enum class eGameItem : int32_t {
    None = -1,
    Ice = 0,
    Wall = 1,
    Unlimited = 2,
    MultiShot = 3,
    DoubleShot = 4,
    Lucky = 5,
    RandomItem = 6,
    DoubleCoin = 7,
    Max = 8,
    Count = 16,
};

// The item an item coin drops; only meaningful for Start <= type < eCoinType_GameItemMax.
constexpr eGameItem CoinTypeToGameItem(eCoinType type) {
    return static_cast<eGameItem>(ToInt(type) - ToInt(eCoinType::Start));
}

// Jackpot roulette prizes; the item prizes are not in eGameItem order.
enum class eLotteSlot : int32_t {
    GetCoin_10 = 0,
    GetCoin_20 = 1,
    GetCoin_50 = 2,
    GetCoin_100 = 3,
    GetCoin_200 = 4,
    GetCoin_300 = 5,
    GetCoin_400 = 6,
    GetCoin_End = 6,
    DropCoin_20 = 7,
    DropCoin_30 = 8,
    DropCoin_40 = 9,
    DropCoin_50 = 10,
    DropCoin_End = 10,
    ItemWall = 11,
    ItemDoubleShot = 12,
    ItemMultiShot = 13,
    ItemIce = 14,
    ItemUnlimitedShot = 15,
    ItemDoubleCoin = 16,
    RandomCollection = 17,
    Max = 18,
};

// A figure of monster n raises ability n of eMonsterAbility.
enum class eMonsterIndex : int32_t {
    Panda = 0,
    Monkey = 1,
    Pig = 2,
    Sheep = 3,
    Turtle = 4,
    Owl = 5,
    BullDog = 6,
    Horse = 7,
    Rabbit = 8,
    Parrot = 9,
    Max = 10,
};

enum class eMonsterAbility : int32_t {
    WallTime = 0,
    JackpotPoint = 1,
    BossTime = 2,
    BonusExp = 3,
    CoinShower = 4,
    ShotCoinWaitTime = 5,
    IceTime = 6,
    OfflineCoinMax = 7,
    ArrowPower = 8,
    CoinRegenerationTime = 9,
    Max = 10,
};

// The display language: selects the text-resource suffix and the language-name entry.
enum class eNATIONCODE : int32_t {
    EN = 0,
    KO = 1,
    JP = 2,
    CN = 3,
    TW = 4,
    RU = 5,
    SP = 6,
    FR = 7,
    TR = 8,
    DE = 9,
    ID = 10,
    MAX = 11,
    eNATIONCODE_ALL = 255,
    eNATIONCODE_NONE = 256,
};

// Line index into the tutorial text resource.
enum class eTutorialStr : int32_t {
    Hi = 0,
    CoinExplain1 = 1,
    CoinExplain2 = 2,
    CoinOK = 3,
    PuzzleExplain1 = 4,
    PuzzleExplain2 = 5,
    PuzzleOK = 6,
    ExplainEnd1 = 7,
    ExplainEnd2 = 8,
    NowStart = 9,
    Max = 10,
};

// Graphics quality (GameDefine::rtProgramQuality); below High the game shows less detail.
enum class GameQuality : int32_t {
    High = 0,
    Middle = 1,
    Low = 2,
};
