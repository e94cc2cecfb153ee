/*
 * Loads the language selector's texts and checks them against the number of languages in
 * eNATIONCODE. LoadAll calls LoadNames first, because the count of names fixes how many prompts
 * and buttons it takes from "selectlang". Either list falls back to English by itself, so the
 * three vectors in Texts keep one length and one index serves them all.
 */
#include "scenes/LanguageList.h"

#include <cstdio>

#include "definitions/Enums.h"
#include "definitions/TextLines.h"
#include "platform/storage/PrefStore.h"

namespace {

constexpr size_t kLanguages = static_cast<size_t>(eNATIONCODE::MAX);

}  // namespace

// The order is the language index, so a new language needs its name here at its eNATIONCODE
// position.
const std::vector<std::string>& LanguageList::EnglishNames() {
    static const std::vector<std::string> names = {"English",
                                                   "Korean",
                                                   "Japanese",
                                                   "Chinese (Simplified)",
                                                   "Chinese (Traditional)",
                                                   "Russian",
                                                   "Spanish",
                                                   "French",
                                                   "Turkish",
                                                   "German",
                                                   "Indonesian"};
    return names;
}

std::vector<std::string> LanguageList::LoadNames() {
    const auto lines = TextLines::Load("lang", "lang");
    std::vector<std::string> names;
    if (lines) {
        for (const std::string& line : *lines) {
            // Blank lines are dropped before the count, so a trailing empty line does not force
            // the English names.
            if (!line.empty()) {
                names.push_back(line);
            }
        }
    }
    if (names.size() != kLanguages) {
        // An index past the names would pick a language the player cannot see.
        if (lines) {
            std::fprintf(stderr,
                         "LanguageList: text 'lang' has %zu language names instead of %zu; using "
                         "the English names\n",
                         names.size(), kLanguages);
        } else {
            std::fprintf(stderr, "LanguageList: text 'lang' is missing; using the English names\n");
        }
        return EnglishNames();
    }
    return names;
}

LanguageList::Texts LanguageList::LoadAll() {
    Texts texts;
    texts.names = LoadNames();
    const size_t n = texts.names.size();
    const auto lines = TextLines::Load("selectlang", "selectlang");
    if (lines && lines->size() >= 2 * n) {
        texts.prompts.assign(lines->begin(), lines->begin() + static_cast<std::ptrdiff_t>(n));
        texts.buttons.assign(lines->begin() + static_cast<std::ptrdiff_t>(n),
                             lines->begin() + static_cast<std::ptrdiff_t>(2 * n));
        return texts;
    }
    if (lines) {
        std::fprintf(stderr,
                     "LanguageList: text 'selectlang' has %zu lines instead of %zu; the selector "
                     "asks in English\n",
                     lines->size(), 2 * n);
    } else {
        std::fprintf(stderr,
                     "LanguageList: text 'selectlang' is missing; the selector asks in English\n");
    }
    texts.prompts.assign(n, kEnglishPrompt);
    texts.buttons.assign(n, kEnglishButton);
    return texts;
}

bool LanguageList::HasStoredChoice() {
    engine::PrefStore& prefs = engine::PrefStore::Get();
    if (!prefs.HasKey("lang")) {
        return false;
    }
    // The default of -1 is out of range and so reads as no choice.
    const int stored = prefs.GetInt("lang", -1);
    return stored >= 0 && stored < static_cast<int>(kLanguages);
}

int LanguageList::Step(int index, int delta, int count) {
    if (count <= 0) {
        return 0;
    }
    // The remainder keeps the dividend's sign: with 11 entries, -1 from index 0 gives -1,
    // corrected to 10, while +1 from 10 gives 0.
    const int next = (index + delta) % count;
    return next < 0 ? next + count : next;
}
