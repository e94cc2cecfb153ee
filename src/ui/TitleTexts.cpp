/*
 * Supplies the title's texts as a list to be indexed by Line, from whichever source they come.
 * Load reads the current language's resource and falls back to the whole English list, never a mix
 * of both, when that has fewer than Count lines.
 */
#include "ui/TitleTexts.h"

#include <cstdio>

#include "definitions/GlobalData.h"
#include "definitions/TextLines.h"

const std::vector<std::string>& TitleTexts::English() {
    static const std::vector<std::string> texts = {
        "Achievements",  "First Level Up", "Level 10",          "50-Hit Combo",
        "100-Hit Combo", "First Figure",   "First Boss Figure", "All Figures",
        "Best score",    "Sign in",        "Sign out",          "Music",
        "Sound effects", "Language"};
    return texts;
}

std::vector<std::string> TitleTexts::Load() {
    std::string used;
    const auto lines = TextLines::Load(GlobalData::GetNation("titletext"), "titletext", &used);
    if (!lines || lines->size() < static_cast<size_t>(Count)) {
        std::fprintf(stderr, "TitleTexts: text '%s' has %zu of %d lines; using English\n",
                     used.empty() ? "titletext" : used.c_str(), lines ? lines->size() : size_t{0},
                     static_cast<int>(Count));
        return English();
    }
    // Lines past Count are dropped, so 16 lines in the resource still give 14 entries.
    return {lines->begin(), lines->begin() + Count};
}
