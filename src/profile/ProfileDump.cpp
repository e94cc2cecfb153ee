/*
 * Builds one JSON object by appending the profile's fields to a string in a fixed order. ToJson
 * only reads the profile, and the small helpers turn floats, arrays and flags into JSON values.
 */
#include "profile/ProfileDump.h"

#include <cmath>
#include <cstdio>

#include "profile/UserInfo.h"

namespace {

// JSON has no notation for NaN or infinity, so these are caught before printing. Nine significant
// digits are enough to read the same float back.
std::string Number(float v) {
    if (!std::isfinite(v)) {
        return "null";
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Works for any indexable container of integers. The comma goes in front of every element but the
// first, so an empty one gives "[]".
template <class Array>
std::string List(const Array& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += std::to_string(values[i]);
    }
    return text + "]";
}

// Streaming or adding a bool directly would give a number, not the JSON words.
const char* Bool(bool b) {
    return b ? "true" : "false";
}

}  // namespace

std::string ProfileDump::ToJson(const UserInfo& u) {
    std::string text = "{";
    text += "\"level\": " + std::to_string(u.m_level);
    text += ", \"exp\": " + Number(u.m_exp);
    text += ", \"coins\": " + std::to_string(u.CoinNum);
    text += ", \"crystals\": " + std::to_string(u.Cash);
    text += ", \"jackpot\": " + Number(u.JackPotPoint);
    text += ", \"items\": " + List(u.m_item_itm);
    text += ", \"figures\": " + List(u.m_item_mon);
    text += ", \"boss_figures\": " + List(u.m_item_boss);
    text += ", \"regenerated_offline\": " + std::to_string(u.TodayChargeCoin);
    // Whether the server gave this player a number; the number itself stays private.
    text += std::string(", \"server_registered\": ") + (u.userdbid != 0 ? "true" : "false");
    text += ", \"play_count\": " + std::to_string(u.m_playcount);
    text += ", \"play_seconds\": " + std::to_string(u.m_playtimesec);
    text += ", \"double_chance\": " + std::string(Bool(u.bTimeDC));
    text += ", \"music\": " + std::string(Bool(u.bOnBGM));
    text += ", \"sound\": " + std::string(Bool(u.bOnSound));
    text += ", \"high_quality\": " + std::string(Bool(u.bHQ));
    return text + "}";
}
