#pragma once
// Fixed constants of the game and its three process-wide variables. Main thread only.
#include <array>
#include <bit>
#include <cstdint>
#include <string>

#include "definitions/Enums.h"
#include "platform/app/SystemLanguage.h"

class GameDefine {
public:
    GameDefine() = delete;

    // Shown as "ver 1.0.7" (its hexadecimal digits) on the title; the profile's text shows 263.
    static constexpr int ProgramVersion = 263;
    static constexpr int firstgivecoinnum = 300;
    static constexpr int firstgivecash = 5;
    static constexpr int defitem_coinmax = 5;
    static constexpr int defitem_itemmax = 17;
    // Seconds of a timed item whose time is not an ability (wall and ice use their abilities).
    static constexpr float defitemtime = 60.0f;
    // An active item's icon blinks for this many seconds before the item ends.
    static constexpr float itemonofftime = 10.0f;
    // Monster speed on the rail towards negative x: 1.9999979, deliberately not exactly 2.
    static constexpr float defMonsterMoveSpeed = std::bit_cast<float>(uint32_t{0x3FFFFFEE});
    static constexpr int bossdiecoin = 7;
    static constexpr int shotcoin_def = 4;
    // A "Q" coin pays 2 + a draw from 0 to coinq_fromcoin - 1.
    static constexpr int coinq_fromcoin = 9;
    static constexpr int levelupbase = 30;
    static constexpr int jewelchance_gameitem = 3;

    // Set at start-up from the screen width, then from the quality option.
    static GameQuality rtProgramQuality;
    // Set at start-up from the system language, then from the player's stored choice.
    static eNATIONCODE NationCode;
    // Hash of the object name "body", set when the game manager starts.
    static int bodyhashcode;

    // The language the first start shows, from the platform's system language.
    static eNATIONCODE GetNationCode();
    // The mapping GetNationCode applies: only Chinese (simplified or not), traditional Chinese
    // and Korean are chosen automatically; everything else, Japanese included, is English.
    static eNATIONCODE NationCodeFromLanguage(engine::SystemLanguage language);

    // ProgramVersion's three hexadecimal digits, most significant first: {1, 0, 7}.
    static constexpr std::array<int, 3> VersionDigits() {
        return {(ProgramVersion >> 8) & 0xF, (ProgramVersion >> 4) & 0xF, ProgramVersion & 0xF};
    }
    // "ver 1.0.7".
    static std::string VersionLabel();
};
