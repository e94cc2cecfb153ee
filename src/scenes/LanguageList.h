#pragma once
// The language lists of the start-up and title screens: the names of the eleven languages as
// the selector shows them (text "lang", one per line in eNATIONCODE order), and for each
// language the selector's prompt and its confirm button (text "selectlang": the prompts, then
// the button texts). A list that is missing or does not hold one entry per language is
// reported on stderr by name and replaced by the built-in English texts, so the selector always
// offers all eleven languages. Main thread only.
#include <string>
#include <vector>

class LanguageList {
public:
    LanguageList() = delete;

    struct Texts {
        std::vector<std::string> names;    // indexed by eNATIONCODE
        std::vector<std::string> prompts;  // the selector's question in each language
        std::vector<std::string> buttons;  // the confirm button in each language
    };

    // The non-empty lines of "lang", or the English names.
    static std::vector<std::string> LoadNames();
    // Names, then the prompts and button texts of "selectlang" for those names.
    static Texts LoadAll();

    static const std::vector<std::string>& EnglishNames();
    static constexpr const char* kEnglishPrompt = "Select your language";
    static constexpr const char* kEnglishButton = "OK";

    // The player chose a language on an earlier run: "lang" is stored and names a language
    // (any other stored value counts as no choice).
    static bool HasStoredChoice();

    // One step down (-1) or up (+1) through count entries, wrapping at both ends.
    static int Step(int index, int delta, int count);
};
