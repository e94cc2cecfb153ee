#include "platform/anim/ClipLibrary.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include "platform/render/AssetCache.h"

#include "platform/storage/Resources.h"

namespace engine {

namespace {

AssetCache<const AnimationClip>& Cache() {
    static AssetCache<const AnimationClip> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const AnimationClip> ClipLibrary::Load(std::string_view path) {
    std::string rel(path);
    if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) {
        rel += ".json";
    }
    const std::filesystem::path full = Resources::Resolve(rel);
    if (full.empty()) {
        return nullptr;  // refused; Resources said why
    }
    std::shared_ptr<const AnimationClip> clip;
    if (Cache().Find(full.string(), clip)) {
        return clip;
    }
    if (auto bytes = Resources::LoadBytes(rel)) {
        std::string error;
        clip = AnimationClip::Parse(*bytes, std::filesystem::path(rel).stem().string(), error);
        if (!clip) {
            std::fprintf(stderr, "anim: clip %s is malformed (%s); it will not play\n", rel.c_str(),
                         error.c_str());
        }
    } else {
        std::fprintf(stderr, "anim: clip %s is missing; it will not play\n", rel.c_str());
    }
    Cache().Insert(full.string(), clip);
    return clip;
}

void ClipLibrary::ClearCache() {
    Cache().Clear();
}

}  // namespace engine
