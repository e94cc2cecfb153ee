// The command line on any arguments (the input split at NUL bytes): a configuration or the
// usage with status 2, never an exception; a configuration holds only sane times.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args = {"pusher"};
    std::string current;
    for (size_t i = 0; i < size && args.size() < 64; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    args.push_back(current);
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    // The usage text is not what is tested.
    std::ostringstream sink;
    auto* out = std::cout.rdbuf(sink.rdbuf());
    auto* err = std::cerr.rdbuf(sink.rdbuf());
    const engine::ParseResult result =
        engine::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    std::cout.rdbuf(out);
    std::cerr.rdbuf(err);
    if (result.config) {
        const auto& cfg = *result.config;
        const bool sane = (!cfg.seconds || (std::isfinite(*cfg.seconds) && *cfg.seconds >= 0)) &&
                          std::isfinite(cfg.frameStep) && cfg.frameStep > 0;
        if (!sane) {
            std::abort();
        }
    } else if (result.exitCode != 0 && result.exitCode != 2) {
        std::abort();
    }
    return 0;
}
