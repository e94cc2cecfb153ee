/*
 * Turns a text script into a list of timed input commands, one per line. Parse keeps a running
 * clock that "wait" advances and stamps the other commands with it, so the list holds absolute
 * times and no waits. The first bad line ends parsing with a message; Load reads a file, hands it
 * to Parse and puts the path before that message.
 */
#include "platform/input/InputScript.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

// std::stod accepts a numeric prefix and throws when there is none or it is out of range.
// Comparing used with the length refuses "12px", and isfinite refuses "inf" and "nan".
bool ParseNumber(const std::string& word, double& value) {
    size_t used = 0;
    try {
        value = std::stod(word, &used);
    } catch (...) {
        return false;
    }
    return used == word.size() && std::isfinite(value);
}

bool ReadNumber(std::istringstream& in, double& value) {
    std::string word;
    return (in >> word) && ParseNumber(word, value);
}

}  // namespace

// On failure the commands read so far are discarded; on success error is left untouched. Empty
// text gives a script with no commands.
std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
    InputScript script;
    // Seconds since the script's start: "hold 10 20", "wait 0.5", "release" gives a hold at 0 and
    // a release at 0.5.
    double now = 0.0;
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream in(line);
        std::string word;
        if (!(in >> word)) {
            continue;
        }
        // Only builds the message, so the caller must return its result. Blank and comment lines
        // count towards the number.
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(number) + ": " + what;
            return std::nullopt;
        };
        InputCommand command;
        command.kind = InputCommand::Kind::Release;
        command.at = now;
        command.line = number;
        if (word == "hold" || word == "tap") {
            command.kind = word == "hold" ? InputCommand::Kind::Hold : InputCommand::Kind::Tap;
            std::vector<std::string> args;
            for (std::string a; in >> a;) {
                args.push_back(a);
            }
            double x = 0, y = 0;
            // Two words must both be numbers; a single word is taken as a widget name, even "42".
            if (args.size() == 2 && ParseNumber(args[0], x) && ParseNumber(args[1], y)) {
                command.x = static_cast<float>(x);
                command.y = static_cast<float>(y);
            } else if (args.size() == 1) {
                command.target = args[0];
            } else {
                return fail("'" + word + "' needs two numbers X Y or a widget name");
            }
        } else if (word == "wait") {
            double seconds = 0;
            // Refusing negative waits keeps the commands in time order.
            if (!ReadNumber(in, seconds) || seconds < 0) {
                return fail("'wait' needs a number of seconds >= 0");
            }
            now += seconds;
            command.kind = InputCommand::Kind::Release;  // placeholder, not stored
        } else if (word == "release") {
            command.kind = InputCommand::Kind::Release;
        } else if (word == "back") {
            command.kind = InputCommand::Kind::Back;
        } else if (word == "pause") {
            command.kind = InputCommand::Kind::Pause;
        } else if (word == "resume") {
            command.kind = InputCommand::Kind::Resume;
        } else if (word == "quit") {
            command.kind = InputCommand::Kind::Quit;
        } else {
            return fail("unknown command '" + word + "'");
        }
        std::string extra;
        // Catches leftovers such as "release now"; hold and tap have already read their whole
        // line.
        if (in >> extra) {
            return fail("unexpected '" + extra + "' after '" + word + "'");
        }
        if (word != "wait") {
            script.commands.push_back(command);
        }
    }
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
    // Binary mode keeps the bytes as they are; a carriage return at a line's end is skipped as
    // whitespace when words are read.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto script = Parse(text.str(), error);
    if (!script) {
        error = path + ": " + error;
    }
    return script;
}

}  // namespace engine
