#pragma once
// The executable's start-up: command line, data folder, preference store, engine, backends,
// first scene, main loop, and the headless report. Returns the process exit code (2 for a bad
// command line).
#include <string>

namespace engine {

struct ApplicationInfo {
    std::string name;        // for messages
    std::string firstScene;  // when --scene is not given
};

int RunApplication(int argc, const char* const* argv, const ApplicationInfo& info);

}  // namespace engine
