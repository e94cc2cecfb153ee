#pragma once
// A timed input script (--script FILE): one command per line, run in order on real time, so
// a script keeps going while the game's time is stopped.
//
//   hold X Y      press (or move) the pointer at screen pixel X, Y (origin bottom-left)
//   hold NAME     the same at the screen centre of a widget (below)
//   release       lift the pointer
//   tap X Y       press at X, Y for one frame
//   tap NAME      the same at a widget's screen centre
//   back          press the back key
//   pause         send the application to the background
//   resume        bring it back
//   quit          close the application
//   wait S        let S seconds of real time pass before the next command
//
// NAME is a scene path ("/UICamera/PanelManager/buttonlist/B_1") or an object name, found
// among the active objects when the command falls due, so scripts survive layout changes.
// '#' starts a comment; blank lines are ignored. Parse errors name the line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputCommand {
    enum class Kind { Hold, Release, Tap, Back, Pause, Resume, Quit };
    Kind kind = Kind::Release;
    double at = 0.0;  // real seconds since start-up
    float x = 0.f;
    float y = 0.f;
    std::string target;  // Hold/Tap at a widget instead of x, y
    int line = 0;        // for messages
};

struct InputScript {
    std::vector<InputCommand> commands;  // sorted by `at`

    // nullopt with `error` set ("line 3: ...") when the text is malformed.
    static std::optional<InputScript> Parse(std::string_view text, std::string& error);
    // Reads and parses a file; the error names the file.
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
};

}  // namespace engine
