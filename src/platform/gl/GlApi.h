#pragma once
// The GL entry points: loaded through libepoxy on the desktop; the browser's WebGL2 is GL ES
// 3.0, reached through its headers directly.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// Desktop GL (as opposed to GL ES) in the current context.
inline bool GlIsDesktop() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

}  // namespace engine
