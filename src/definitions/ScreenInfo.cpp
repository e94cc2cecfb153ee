/*
 * Asks the current engine's renderer on each call and caches nothing; without an engine, a
 * default-constructed EngineConfig supplies the size.
 */
#include "definitions/ScreenInfo.h"

#include "platform/app/Engine.h"

int ScreenInfo::Width() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetRenderer().ScreenWidth() : engine::EngineConfig{}.screenWidth;
}

int ScreenInfo::Height() {
    engine::Engine* e = engine::Engine::Current();
    return e ? e->GetRenderer().ScreenHeight() : engine::EngineConfig{}.screenHeight;
}
