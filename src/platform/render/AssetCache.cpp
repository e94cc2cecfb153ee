/*
 * Keeps a registry that each cache joins when constructed and leaves when destroyed, so one call
 * can release unused assets in all of them.
 */
#include "platform/render/AssetCache.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// Built on first use, so static caches can register in any order, and destroyed after them because
// their constructors finish later.
std::vector<AssetCacheBase*>& Caches() {
    static std::vector<AssetCacheBase*> caches;
    return caches;
}

}  // namespace

AssetCacheBase::AssetCacheBase() {
    Caches().push_back(this);
}

AssetCacheBase::~AssetCacheBase() {
    auto& c = Caches();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

void UnloadUnusedAssets() {
    for (AssetCacheBase* c : Caches()) {
        c->ReleaseUnused();
    }
}

}  // namespace engine
