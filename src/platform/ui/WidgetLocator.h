#pragma once
// Where a widget is on screen, for input scripts and tests that address widgets by name rather
// than by pixel.
//
// A name that starts with '/' or holds a '/' is a path from a scene root; any other name finds
// the first active object of that name (the active scene first, then the persistent one, both
// depth-first). Only active objects are found. The centre is the centre of the object's
// collider (the touch box a UI control gets), or its position without one, seen through the
// highest-depth active camera that sees the object's layer. Main thread only.
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The widget's centre in screen pixels (origin bottom-left), or nullopt with `why` saying
// what failed: no such active object, no camera sees it, or its centre is off screen.
std::optional<glm::vec2> WidgetScreenCentre(std::string_view name, std::string& why);

}  // namespace engine
