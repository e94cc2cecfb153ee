#pragma once
// Stand-in until the jewel puzzle is built: the game manager owns one and pulls its lever for
// every coin paid out, and nothing happens yet.
#include <string>

class JewelMachine {
public:
    void Startup(const std::string& /*rootname*/) {}
    void DoLever() {}
    void Update(float /*nowtime*/) {}
};
