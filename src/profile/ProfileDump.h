#pragma once
// The profile as a JSON object for the --dump-state file: level, experience, coins, crystals,
// gauge, counts, play statistics and options. Non-finite numbers (a damaged save) are written
// as null so the file stays valid JSON. Main thread only.
#include <string>

class UserInfo;

class ProfileDump {
public:
    ProfileDump() = delete;
    static std::string ToJson(const UserInfo& user);
};
