#pragma once
// The store of particle-effect templates on "/effectgroup": a pool of reusable effects for the
// frequent ones (ids 0..3: monster death, monster hit, coin turned big, coin turned five-coin)
// and one-shot copies for the rare ones (100 figure lands, 101 item lands, 103 jewel hit); 102
// restarts the two fixed side-wall effects.
//
// What callers may rely on:
// - PopEffect hands out the first free pooled effect of the id in list order, or a new copy
//   while the id has fewer than poolmax; when all poolmax are busy it hands out the one that
//   started longest ago, restarted. So the pool never holds more than poolmax effects per id,
//   however long a burst lasts.
// - CreateEffect's copies belong to the caller; the figure and item copies end themselves
//   when their particles have died out (EffectSelfDestroy on their templates).
// - The counters (Stats) cover the whole run, across scenes, for dumps and benches.
// Main thread only.
#include <array>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/ObjectRef.h"

class EffectMoveAutoDelete;

class EffectManager : public engine::ComponentT<EffectManager, engine::Behaviour> {
public:
    static constexpr std::string_view kTypeName = "EffectManager";
    static constexpr int poolids = 4;
    // Effects of one id alive at once at most: a hit mark lives 0.6 s and shots come at most
    // every 0.2 s, three at a time under multi shot.
    static constexpr int poolmax = 8;

    engine::ObjectRef MonsterDieEffect;
    engine::ObjectRef MonsterHitEffect;
    engine::ObjectRef FigureDropEffect;
    engine::ObjectRef Coin5Effect;
    engine::ObjectRef CoinBigEffect;
    engine::ObjectRef ItemDropEffect;
    engine::ObjectRef SideUpEffectL;
    engine::ObjectRef SideUpEffectR;
    engine::ObjectRef PuzzleHitEffect;
    std::vector<engine::Handle<EffectMoveAutoDelete>> m_effectlist;

    // Per effect id since start-up: how often it was started and, for the pooled ids, the most
    // that were in use at once and the pool's size.
    struct IdStats {
        int id = 0;
        long long starts = 0;
        int peak = 0;
        int pooled = 0;
    };
    static std::vector<IdStats> Stats();
    static void ResetStats();

    EffectManager();

    void Fields(engine::FieldVisitor& v) override;
    void Awake() override;

    EffectMoveAutoDelete* PopEffect(int id);
    engine::GameObject* CreateEffect(int id);
    // Pool entries of the id, in use or free.
    int PoolCount(int id) const;
    int InUse(int id) const;

private:
    engine::GameObject* pooledTemplate(int id) const;
    static void restart(engine::GameObject* obj);
    void count(int id);
};
