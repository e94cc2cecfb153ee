#pragma once
// Stand-in until the jackpot roulette is built: the game scene creates one and starts it on
// "/jackpot_camera/jackpotmachine/jackpot"; nothing spins yet.
#include <string>

class JackpotMachine {
public:
    void Startup(const std::string& /*rootname*/) {}
    void Init() {}
    void DoLever(float /*nowtime*/) {}
    void Update(float /*nowtime*/) {}
};
