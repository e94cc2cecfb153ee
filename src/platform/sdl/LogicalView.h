#pragma once
// The logical screen the game sees (EngineConfig's screen size) shown in a window of any size:
// scaled to fit, aspect kept, centred, with bars on the spare sides. The renderer uses it with
// the drawable's pixel size, the input backend with the window's size in window units; both
// map the same picture. Plain value type, any thread.
#include <glm/glm.hpp>

namespace engine {

struct ViewRect {
    float x = 0.0f;  // from the window's left edge
    float y = 0.0f;  // from the window's top edge
    float width = 0.0f;
    float height = 0.0f;
};

class LogicalView {
public:
    LogicalView(int logicalWidth, int logicalHeight, int windowWidth, int windowHeight);

    void SetWindowSize(int width, int height);
    int LogicalWidth() const { return m_LogicalWidth; }
    int LogicalHeight() const { return m_LogicalHeight; }
    int WindowWidth() const { return m_WindowWidth; }
    int WindowHeight() const { return m_WindowHeight; }

    // Where the picture lies in the window (window units, origin top-left).
    ViewRect Picture() const;
    // Window units per logical pixel.
    float Scale() const;
    // A window point (origin top-left) in logical pixels (origin bottom-left). Points on the
    // bars map outside 0..size; they are not clamped, so a ray through them misses honestly.
    glm::vec2 ToLogical(float windowX, float windowY) const;

private:
    int m_LogicalWidth;
    int m_LogicalHeight;
    int m_WindowWidth;
    int m_WindowHeight;
};

// The window size (window units) that shows the logical screen as large as fits in the usable
// display area, never larger than the logical size itself, aspect kept. Room is left for the
// window's title bar.
glm::ivec2 FitWindowSize(int logicalWidth, int logicalHeight, int usableWidth, int usableHeight);

}  // namespace engine
