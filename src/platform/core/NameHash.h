#pragma once
// The engine's 32-bit name hash (FNV-1a). Stable across runs and platforms, but never stored:
// it only speeds up name comparisons and method lookups.
#include <cstdint>
#include <string_view>

namespace engine {

constexpr uint32_t NameHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace engine
