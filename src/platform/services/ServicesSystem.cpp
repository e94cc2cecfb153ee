/*
 * Passes each frame end and the shutdown on to the three shared services; without these Pump calls
 * the callbacks queued by LocalGameService and LocalAdvertising would never run.
 */
#include "platform/services/ServicesSystem.h"

#include "platform/services/Advertising.h"
#include "platform/services/GameService.h"
#include "platform/services/HttpClient.h"

namespace engine {

ENGINE_REGISTER_SYSTEM(ServicesSystem, 600);

void ServicesSystem::EndOfFrame() {
    GameService::Get().Pump();
    Advertising::Get().Pump();
    HttpClient::Get().Pump();
}

void ServicesSystem::Shutdown() {
    GameService::Get().DropPending();
    Advertising::Get().DropPending();
    HttpClient::Get().DropPending();
}

}  // namespace engine
