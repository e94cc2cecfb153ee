#pragma once
// Drives the platform services from the frame: at the end of every frame the game service's
// and the advertising service's due callbacks run (so an answer always comes in a later frame
// than its request, and a preference written by a callback is committed with that frame).
// The HTTP client collects what arrived. At shutdown the callbacks still owed are dropped
// and running requests fail. Created by every Engine.
#include "platform/app/EngineSystem.h"

namespace engine {

class ServicesSystem : public EngineSystem {
public:
    void EndOfFrame() override;
    void Shutdown() override;
};

}  // namespace engine
