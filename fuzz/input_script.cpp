// The input script parser on any text: a script or an error naming the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
