#pragma once
// The game's enumerations are stored (preference store, field snapshot) and used as array and
// string-table offsets, so their values are read as plain 32-bit integers in many places.
#include <cstdint>
#include <type_traits>

template <typename E>
requires std::is_enum_v<E> && std::is_same_v<std::underlying_type_t<E>, int32_t>
constexpr int32_t ToInt(E value) {
    return static_cast<int32_t>(value);
}
