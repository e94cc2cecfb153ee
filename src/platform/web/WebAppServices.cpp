#include "platform/web/WebAppServices.h"

#include <emscripten.h>

namespace engine {

namespace {

// clang-format off
EM_JS(int, pusher_open_url, (const char* url), {
    const w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    return w ? 1 : 0;
});
// clang-format on

}  // namespace

bool WebAppServices::Open(const std::string& url) {
    // "noopener" makes window.open return null even when the tab opened.
    pusher_open_url(url.c_str());
    return true;
}

}  // namespace engine
