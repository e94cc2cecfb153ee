#pragma once
// Loaded content shared by path: each kind (clips, materials, textures, sounds) keeps one
// AssetCache, keyed by the resolved file so a changed assets root gets fresh entries.
// A failed load is kept as nullptr, so it is reported once. UnloadUnusedAssets drops every
// entry nothing else holds; the next Load reads the file again (a shared material edited by
// code comes back as the file says). Main thread only.
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class AssetCacheBase {
public:
    AssetCacheBase();
    virtual ~AssetCacheBase();
    AssetCacheBase(const AssetCacheBase&) = delete;
    AssetCacheBase& operator=(const AssetCacheBase&) = delete;
    virtual void Clear() = 0;
    virtual void ReleaseUnused() = 0;
};

template <class T>
class AssetCache : public AssetCacheBase {
public:
    // Whether the key was loaded before; `out` is the asset (nullptr for a failed load).
    bool Find(const std::string& key, std::shared_ptr<T>& out) const {
        auto it = m_Items.find(key);
        if (it == m_Items.end()) {
            return false;
        }
        out = it->second;
        return true;
    }
    void Insert(const std::string& key, std::shared_ptr<T> asset) {
        m_Items[key] = std::move(asset);
    }
    void Clear() override { m_Items.clear(); }
    void ReleaseUnused() override {
        for (auto it = m_Items.begin(); it != m_Items.end();) {
            it = it->second && it->second.use_count() == 1 ? m_Items.erase(it) : std::next(it);
        }
    }
    size_t Size() const { return m_Items.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<T>> m_Items;
};

// Every cache: drop what only the cache still holds.
void UnloadUnusedAssets();

}  // namespace engine
