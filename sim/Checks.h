#pragma once
// The numbers the game's rules fix, measured in the runs: the regeneration interval, the
// roulette's eighteen equal slots, the figure drop chance of a dying monster, the experience
// each level needs, and offline regeneration. Each check gives the expected value, the
// measured one with its 95 % interval, and whether the two differ.
#include <string>
#include <vector>

#include "RunData.h"

namespace sim {

struct Check {
    std::string name;
    std::string expected;
    std::string measured;
    std::string samples;
    bool differs = false;
    std::string note;
};

std::vector<Check> RunChecks(const std::vector<RunData>& runs);

// Experience needed to leave level L (the level before the level-up).
double ExperienceNeeded(int level);

}  // namespace sim
