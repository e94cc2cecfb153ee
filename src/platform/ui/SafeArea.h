#pragma once
// The part of the screen the UI keeps its widgets in: the screen less the insets the platform
// reports (a notch, rounded corners, a gesture bar) and those given by --safe-area.
//
// What callers may rely on:
// - Pixels of the logical screen, origin bottom-left, as Camera::ScreenSize measures it.
// - The rect is never empty: insets that would eat more than half the screen either way are
//   cut back to that.
// Main thread only.
#include <glm/glm.hpp>

namespace engine {

class SafeArea {
public:
    // Left, top, right, bottom insets in pixels.
    static glm::vec4 Insets();
    // x, y (bottom-left corner), width, height in pixels.
    static glm::vec4 Rect();
    // What the platform reports (the window backend calls this when it learns them).
    static void SetPlatformInsets(const glm::vec4& insets);
};

}  // namespace engine
