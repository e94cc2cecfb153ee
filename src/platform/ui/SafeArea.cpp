/*
 * Merges the insets reported by the platform with the configured ones and turns them into the
 * rectangle left for the UI. Both queries work from the current screen size on each call, so
 * nothing here needs refreshing after a resize.
 */
#include "platform/ui/SafeArea.h"

#include <algorithm>

#include "platform/app/Engine.h"
#include "platform/render/Camera.h"

namespace engine {
namespace {

glm::vec4& PlatformInsets() {
    static glm::vec4 insets{0.0f};
    return insets;
}

}  // namespace

void SafeArea::SetPlatformInsets(const glm::vec4& insets) {
    PlatformInsets() = glm::max(insets, glm::vec4(0.0f));
}

glm::vec4 SafeArea::Insets() {
    glm::vec4 in = PlatformInsets();
    if (Engine* e = Engine::Current()) {
        const auto& c = e->Config().safeArea;
        in = glm::max(in, glm::vec4(static_cast<float>(c[0]), static_cast<float>(c[1]),
                                    static_cast<float>(c[2]), static_cast<float>(c[3])));
    }
    const glm::vec2 screen = Camera::ScreenSize();
    // Opposite insets shrink in proportion when together they pass half the screen: 400 and 600 on
    // a width of 1000 become 200 and 300. A sum of 0 never reaches the division.
    const float sx = in.x + in.z > screen.x / 2 ? screen.x / 2 / (in.x + in.z) : 1.0f;
    const float sy = in.y + in.w > screen.y / 2 ? screen.y / 2 / (in.y + in.w) : 1.0f;
    return glm::vec4(in.x * sx, in.y * sy, in.z * sx, in.w * sy);
}

glm::vec4 SafeArea::Rect() {
    const glm::vec4 in = Insets();
    const glm::vec2 screen = Camera::ScreenSize();
    // The floor of one pixel keeps callers that divide by the size, such as ScreenFit::Apply, from
    // dividing by zero on a screen of no size.
    return glm::vec4(in.x, in.w, std::max(1.0f, screen.x - in.x - in.z),
                     std::max(1.0f, screen.y - in.y - in.w));
}

}  // namespace engine
