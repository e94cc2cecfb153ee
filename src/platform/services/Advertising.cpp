/*
 * Keeps the process's one advertising service in a function-local static: Get fills it with a
 * LocalAdvertising when empty, and Install drops the old service's owed calls before replacing it.
 */
#include "platform/services/Advertising.h"

#include "platform/services/LocalAdvertising.h"

namespace engine {
namespace {

std::unique_ptr<Advertising>& Installed() {
    static std::unique_ptr<Advertising> service;
    return service;
}

}  // namespace

Advertising& Advertising::Get() {
    auto& service = Installed();
    if (!service) {
        service = std::make_unique<LocalAdvertising>();
    }
    return *service;
}

void Advertising::Install(std::unique_ptr<Advertising> service) {
    if (auto& old = Installed()) {
        old->DropPending();
    }
    Installed() = std::move(service);
}

}  // namespace engine
