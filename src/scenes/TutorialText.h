#pragma once
// The tutorial's talk lines: the text resource "tutorial" in the player's language ("tutorial_ko",
// ...), or plain "tutorial" when there is no translation. One line per eTutorialStr value; the
// first empty line ends the text; "|" inside a line breaks it on screen.
//
// A text that is missing or too short is named on stderr and its missing lines are English, so
// the lesson can always be read to its end. Main thread only.
#include <string>
#include <string_view>
#include <vector>

class TutorialText {
public:
    static constexpr int kLines = 10;

    // The lines for the current language (always kLines of them); `usedName` gets the resource
    // read, or "" when the built-in English had to serve.
    static std::vector<std::string> Load(std::string* usedName = nullptr);
    // The same from ready lines (a file's), for `label` in the messages.
    static std::vector<std::string> FromLines(const std::vector<std::string>& lines,
                                              std::string_view label);
    // Line `index` as shown: every "|" becomes a line break. Out of range gives "".
    static std::string Display(const std::vector<std::string>& lines, int index);
    // The built-in English line.
    static const char* English(int index);
};
