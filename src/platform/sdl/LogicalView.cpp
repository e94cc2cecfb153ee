/*
 * Fits a fixed logical screen into a window by one uniform scale and maps window points back
 * through it. Picture and ToLogical both derive from Scale, so drawing and pointer mapping agree
 * after a resize. Sides are kept at 1 or more, so no division meets zero.
 */
#include "platform/sdl/LogicalView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Title bar and frame of a typical desktop window manager, which usable bounds do not include.
constexpr int kDecorationHeight = 48;
constexpr int kMinimumSide = 64;

}  // namespace

LogicalView::LogicalView(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight)
    : m_LogicalWidth(std::max(1, logicalWidth)),
      m_LogicalHeight(std::max(1, logicalHeight)),
      m_WindowWidth(std::max(1, windowWidth)),
      m_WindowHeight(std::max(1, windowHeight)) {}

void LogicalView::SetWindowSize(int width, int height) {
    m_WindowWidth = std::max(1, width);
    m_WindowHeight = std::max(1, height);
}

float LogicalView::Scale() const {
    // The tighter side decides: 720x1280 in a 1000x1280 window gives min(1.39, 1) = 1, so the
    // picture starts at x = 140.
    return std::min(static_cast<float>(m_WindowWidth) / static_cast<float>(m_LogicalWidth),
                    static_cast<float>(m_WindowHeight) / static_cast<float>(m_LogicalHeight));
}

ViewRect LogicalView::Picture() const {
    const float s = Scale();
    ViewRect r;
    r.width = static_cast<float>(m_LogicalWidth) * s;
    r.height = static_cast<float>(m_LogicalHeight) * s;
    r.x = (static_cast<float>(m_WindowWidth) - r.width) * 0.5f;
    r.y = (static_cast<float>(m_WindowHeight) - r.height) * 0.5f;
    return r;
}

glm::vec2 LogicalView::ToLogical(float windowX, float windowY) const {
    const ViewRect r = Picture();
    const float s = Scale();
    // Undoes the offset, then the scale, and flips y: in that window (140, 0) becomes (0, 1280).
    return {(windowX - r.x) / s, static_cast<float>(m_LogicalHeight) - (windowY - r.y) / s};
}

glm::ivec2 FitWindowSize(int logicalWidth, int logicalHeight, int usableWidth, int usableHeight) {
    const double lw = std::max(1, logicalWidth);
    const double lh = std::max(1, logicalHeight);
    const double uw = std::max(kMinimumSide, usableWidth);
    const double uh = std::max(kMinimumSide, usableHeight - kDecorationHeight);
    // The 1.0 prevents enlarging. For 720x1280 in a usable 1920x1008, the height left is 960, the
    // scale 0.75 and the result 540x960.
    const double scale = std::min({1.0, uw / lw, uh / lh});
    const auto side = [scale](double logical, double usable) {
        return std::max(kMinimumSide,
                        static_cast<int>(std::min(usable, std::round(logical * scale))));
    };
    return {side(lw, uw), side(lh, uh)};
}

}  // namespace engine
