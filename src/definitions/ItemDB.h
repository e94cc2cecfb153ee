#pragma once
// One offer of the shop's item database: its description line and its two numbers. For coin
// packs cash1 is the price in crystals and cash2 the coins received; for item rows cash1 is
// the price (crystals for rows 0 to 8, coins for rows 9 to 16) and cash2 the units received.
#include <string>

class ItemDB {
public:
    std::string explain;
    int cash1 = 0;
    int cash2 = 0;
};
