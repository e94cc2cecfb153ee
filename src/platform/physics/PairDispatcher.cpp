#include "platform/physics/PairDispatcher.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

#include "platform/physics/CoinPairAlgorithm.h"

namespace engine::physics_detail {
namespace {

// How far ahead each stage works, in pairs: far enough for a load from memory to land.
constexpr int kProxiesAhead = 16;
constexpr int kObjectsAhead = 8;
// The part of a collision object the near callback and the coin algorithm read (its pose,
// shape, activation and filter fields).
constexpr int kObjectBytes = 320;

void FetchObject(const btBroadphaseProxy* proxy) {
    const char* object = static_cast<const char*>(proxy->m_clientObject);
    for (int offset = 0; offset < kObjectBytes; offset += 64) {
        __builtin_prefetch(object + offset);
    }
}

// All of a pair's algorithm: the coin algorithm's test state lies past its first cache line
// (the pool places it anywhere within a line), and the near callback waited on those loads.
void FetchAlgorithm(const btCollisionAlgorithm* algorithm) {
    const char* bytes = reinterpret_cast<const char*>(algorithm);
    if (bytes) {
        for (size_t offset = 0; offset < sizeof(CoinPairAlgorithm); offset += 64) {
            __builtin_prefetch(bytes + offset);
        }
        __builtin_prefetch(bytes + sizeof(CoinPairAlgorithm) - 1);
    }
}

}  // namespace

void PairDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                               const btDispatcherInfo& info,
                                               btDispatcher* dispatcher) {
    // Bullet's hashed pair cache walks its array in order and, since the near callback never
    // asks for a pair to go, removes nothing; any other cache or order keeps Bullet's loop.
    if (info.m_deterministicOverlappingPairs ||
        dynamic_cast<btHashedOverlappingPairCache*>(pairCache) == nullptr) {
        btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, info, dispatcher);
        return;
    }
    btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
    const int count = pairs.size();
    const btNearCallback nearCallback = getNearCallback();
    // The coins' near callback, called directly with this pass's cache (this dispatcher keeps
    // Bullet's needsCollision).
    const bool coins = nearCallback == &CoinPairAlgorithm::NearCallback;
    CoinPairAlgorithm::PassCache pass;
    for (int i = 0; i < count; ++i) {
        if (i + kProxiesAhead < count) {
            const btBroadphasePair& ahead = pairs[i + kProxiesAhead];
            __builtin_prefetch(ahead.m_pProxy0);
            __builtin_prefetch(ahead.m_pProxy1);
        }
        if (i + kObjectsAhead < count) {
            const btBroadphasePair& ahead = pairs[i + kObjectsAhead];
            FetchObject(ahead.m_pProxy0);
            FetchObject(ahead.m_pProxy1);
            FetchAlgorithm(ahead.m_algorithm);
        }
        if (coins) {
            CoinPairAlgorithm::Near(pairs[i], *this, info, &pass);
        } else {
            nearCallback(pairs[i], *this, info);
        }
    }
}

}  // namespace engine::physics_detail
