// The scene and prefab loader on any text, with the game's components and the real prefabs:
// it builds the scene or says what is wrong, never throws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/content/SceneLoader.h"
#include "platform/core/Scene.h"
#include "platform/storage/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rooted = [] {
        engine::Resources::SetRoot(PUSHER_FUZZ_ASSETS);
        return true;
    }();
    (void)rooted;
    engine::Scene scene("fuzz");
    std::string error;
    engine::SceneLoader::BuildFromText(
        scene, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json", error);
    return 0;
}
