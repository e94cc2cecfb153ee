/*
 * Keeps the process's one game service in a function-local static; Get creates a LocalGameService
 * when it is empty, and Install makes the old service drop its callbacks before it is destroyed.
 */
#include "platform/services/GameService.h"

#include "platform/services/LocalGameService.h"

namespace engine {
namespace {

std::unique_ptr<GameService>& Installed() {
    static std::unique_ptr<GameService> service;
    return service;
}

}  // namespace

GameService& GameService::Get() {
    auto& service = Installed();
    if (!service) {
        service = std::make_unique<LocalGameService>();
    }
    return *service;
}

void GameService::Install(std::unique_ptr<GameService> service) {
    if (auto& old = Installed()) {
        old->DropPending();
    }
    Installed() = std::move(service);
}

}  // namespace engine
