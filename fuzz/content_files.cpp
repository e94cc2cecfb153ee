// The small content readers on any text: animation clips, materials, physic materials and the
// product settings (the first byte picks one). Each reads or refuses, never throws.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/physics/PhysicMaterial.h"
#include "platform/render/Material.h"
#include "platform/services/ProductSettings.h"
#include "platform/storage/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rooted = [] {
        engine::Resources::SetRoot(PUSHER_FUZZ_ASSETS);
        return true;
    }();
    (void)rooted;
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    switch (data[0] % 4) {
        case 0:
            engine::AnimationClip::Parse(text, "fuzz", error);
            break;
        case 1:
            engine::Material::Parse(text, "fuzz", error);
            break;
        case 2:
            engine::PhysicMaterial::Parse(text, "fuzz", error);
            break;
        default:
            engine::ProductSettings::Parse(text, "fuzz.json");
            break;
    }
    return 0;
}
