#pragma once
// Where a GL renderer draws: the window's default framebuffer with its current pixel size, and
// how a finished frame is shown. The window backend provides one; a benchmark may provide its
// own. Main thread only, with the surface's GL context current.
#include <glm/glm.hpp>

namespace engine {

class GlSurface {
public:
    virtual ~GlSurface() = default;
    // Drawable size in pixels (differs from the window size on high-DPI screens).
    virtual glm::ivec2 DrawableSize() const = 0;
    virtual void Present() = 0;
};

}  // namespace engine
