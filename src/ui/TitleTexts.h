#pragma once
// The title's own texts that the string table lacks: the achievements screen (heading, the
// seven achievement names, the ranking's line), the sign-in buttons and the option panel's
// rows. Text resource "titletext" of the current language, one entry per line in the order of
// Line; a missing or short resource is reported by name and the English texts are used.
// Main thread only.
#include <string>
#include <vector>

class TitleTexts {
public:
    TitleTexts() = delete;

    enum Line {
        Achievements = 0,
        Achieve1 = 1,  // ... Achieve7 = 7
        BestScore = 8,
        SignIn = 9,
        SignOut = 10,
        Music = 11,
        SoundEffects = 12,
        Language = 13,
        Count = 14,
    };

    static std::vector<std::string> Load();
    static const std::vector<std::string>& English();
};
