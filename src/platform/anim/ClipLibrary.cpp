#include "platform/anim/ClipLibrary.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "platform/storage/Resources.h"

namespace engine {

namespace {

// Keyed by the resolved file, so a test that points the assets root elsewhere gets its own.
// A failed load is remembered as nullptr, so it is reported once.
std::unordered_map<std::string, std::shared_ptr<const AnimationClip>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimationClip>> cache;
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
    auto& cache = Cache();
    if (auto it = cache.find(full.string()); it != cache.end()) {
        return it->second;
    }
    std::shared_ptr<const AnimationClip> clip;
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
    cache.emplace(full.string(), clip);
    return clip;
}

void ClipLibrary::Clear() {
    Cache().clear();
}

}  // namespace engine
