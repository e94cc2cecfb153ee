/*
 * Turns the tutorial text resource into a full set of talk lines and formats single lines for the
 * screen. Load fetches the raw lines and passes them to FromLines, which cuts them at the first
 * gap and fills up from the built-in English table. Display then works on the finished list, so
 * callers can use a line number without knowing where its text came from.
 */
#include "scenes/TutorialText.h"

#include <array>
#include <cstdio>

#include "definitions/GlobalData.h"
#include "definitions/TextLines.h"

namespace {

// The English lesson, for a text resource that is missing or cut short.
constexpr std::array<const char*, TutorialText::kLines> kEnglish = {
    "Hi! I'm Mina, your guide.|Let me show you how the pusher works!",
    "Touch the front of the cabinet to shoot|a heart at the monsters on the rail.",
    "Every monster you hit drops a coin|onto the pusher. Give it a try!",
    "Well done! Coins pushed over the front|edge are yours. Those over the sides are lost.",
    "Every coin that pays pulls the lever|of the jewel puzzle beside the field.",
    "Three or more equal jewels side by side|pay special coins. Push some coins over!",
    "Great! Three jewels matched and|a special coin dropped onto the field.",
    "That's all there is to it!|Here is a present for finishing the lesson.",
    "You know it all already!|Here are a few coins for the road.",
    "Now let's play for real.|Good luck!",
};

}  // namespace

const char* TutorialText::English(int index) {
    return index >= 0 && index < kLines ? kEnglish[static_cast<size_t>(index)] : "";
}

std::vector<std::string> TutorialText::FromLines(const std::vector<std::string>& lines,
                                                 std::string_view label) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        // Whatever follows an empty line is dropped, even if it has text: "A", "", "C" yields "A"
        // and then nine English lines. Lines beyond kLines are ignored.
        if (line.empty() || out.size() == static_cast<size_t>(kLines)) {
            break;
        }
        out.push_back(line);
    }
    if (out.size() < static_cast<size_t>(kLines)) {
        // The label is a string_view and need not end in a zero byte, so its length is passed
        // along with it.
        std::fprintf(stderr,
                     "tutorial: text '%.*s' has %zu of %d lines; the missing ones are shown in "
                     "English\n",
                     static_cast<int>(label.size()), label.data(), out.size(), kLines);
        // Starts at the first missing position, so each English line stands at its own number and
        // the order of the lesson is kept.
        for (size_t i = out.size(); i < static_cast<size_t>(kLines); ++i) {
            out.emplace_back(kEnglish[i]);
        }
    }
    return out;
}

std::vector<std::string> TutorialText::Load(std::string* usedName) {
    std::string used;
    const auto lines = TextLines::Load(GlobalData::GetNation("tutorial"), "tutorial", &used);
    if (usedName) {
        *usedName = lines ? used : std::string();
    }
    // With no resource at all FromLines is skipped, since there is no name to report.
    if (!lines) {
        std::fprintf(stderr, "tutorial: no text resource 'tutorial'; the lesson is in English\n");
        return std::vector<std::string>(kEnglish.begin(), kEnglish.end());
    }
    return FromLines(*lines, used);
}

std::string TutorialText::Display(const std::vector<std::string>& lines, int index) {
    // The sign is tested first; a negative index cast to size_t would become a huge number.
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) {
        return {};
    }
    // Works on a copy, so the stored line keeps its "|": "Hi!|Bye" is returned as two rows.
    std::string out = lines[static_cast<size_t>(index)];
    for (char& c : out) {
        if (c == '|') {
            c = '\n';
        }
    }
    return out;
}
