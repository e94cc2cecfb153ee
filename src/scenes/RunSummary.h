#pragma once
// The few lines a person reads at the end of a headless run: coins at the start and the end,
// won and spent, shots and hits, the level reached, jackpots and their prizes, bosses met and
// beaten, figures gained. From the coin ledger, the play counts and the profile.
#include <string>

class RunSummary {
public:
    RunSummary() = delete;
    static std::string Text();
};
