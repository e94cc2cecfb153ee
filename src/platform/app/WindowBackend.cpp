/*
 * Keeps the single registered window backend factory. Creating a backend calls it, or gives
 * nullptr when none was registered.
 */
#include "platform/app/WindowBackend.h"

namespace engine {
namespace {

WindowBackendFactory& Factory() {
    static WindowBackendFactory factory = nullptr;
    return factory;
}

}  // namespace

bool RegisterWindowBackend(WindowBackendFactory factory) {
    Factory() = factory;
    return true;
}

std::unique_ptr<WindowBackend> CreateWindowBackend() {
    return Factory() ? Factory()() : nullptr;
}

}  // namespace engine
