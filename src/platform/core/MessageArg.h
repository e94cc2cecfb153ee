#pragma once
// The optional argument of a named message, delayed call or clip event.
#include <string>
#include <variant>

namespace engine {

class GameObject;

using MessageArg = std::variant<std::monostate, int, float, std::string, GameObject*>;

}  // namespace engine
