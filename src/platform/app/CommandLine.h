#pragma once
// Parses the command line into an EngineConfig.
#include <optional>
#include <string>

#include "platform/app/EngineConfig.h"

namespace engine {

struct ParseResult {
    std::optional<EngineConfig> config;  // unset: exit with exitCode
    int exitCode = 0;                    // 0 after --help, 2 after a bad flag
};

// Prints usage (and what was wrong) on stderr for a bad flag, on stdout for --help.
ParseResult ParseCommandLine(int argc, const char* const* argv);

}  // namespace engine
