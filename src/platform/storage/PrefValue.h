#pragma once
// The value types the preference store holds, shared by PrefStore and its database.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

using PrefValue = std::variant<int, float, std::string>;
// Every key and its value; string_view lookups need the transparent comparator.
using PrefMap = std::map<std::string, PrefValue, std::less<>>;
// Keys changed since the last commit; nullopt means the key was deleted.
using PrefChanges = std::map<std::string, std::optional<PrefValue>, std::less<>>;

}  // namespace engine
