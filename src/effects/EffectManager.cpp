/*
 * Hands out effect objects by id and keeps count of the starts. PopEffect() serves ids 0 to 3 from
 * m_effectlist: it takes a free entry, else restarts the oldest of a full pool, else adds a copy.
 * CreateEffect() serves the ids from 100 with a new copy or, for 102, by restarting two scene
 * objects. An entry counts as busy for as long as its m_bUsed flag is set. The counters sit in one
 * table outside the component, so they outlast any single manager.
 */
#include "effects/EffectManager.h"

#include <algorithm>
#include <map>

#include "effects/EffectDump.h"
#include "effects/EffectMoveAutoDelete.h"
#include "platform/core/ComponentFactory.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(EffectManager);

namespace {

// The totals of one id; peak and pooled stay 0 for ids without a pool.
struct Counters {
    long long starts = 0;
    int peak = 0;
    int pooled = 0;
};

// The table is built on first use, and its key order gives Stats() the ids in ascending order.
std::map<int, Counters>& Table() {
    static std::map<int, Counters> table;
    return table;
}

}  // namespace

EffectManager::EffectManager() {
    // This is a starting capacity and not a limit: four ids with eight effects each make 32
    // entries.
    m_effectlist.reserve(10);
}

void EffectManager::Fields(engine::FieldVisitor& v) {
    v.Field("MonsterDieEffect", MonsterDieEffect);
    v.Field("MonsterHitEffect", MonsterHitEffect);
    v.Field("FigureDropEffect", FigureDropEffect);
    v.Field("Coin5Effect", Coin5Effect);
    v.Field("CoinBigEffect", CoinBigEffect);
    v.Field("ItemDropEffect", ItemDropEffect);
    v.Field("SideUpEffectL", SideUpEffectL);
    v.Field("SideUpEffectR", SideUpEffectR);
    v.Field("PuzzleHitEffect", PuzzleHitEffect);
}

void EffectManager::Awake() {
    EffectDump::Install();
}

std::vector<EffectManager::IdStats> EffectManager::Stats() {
    std::vector<IdStats> out;
    for (const auto& [id, c] : Table()) {
        out.push_back({id, c.starts, c.peak, c.pooled});
    }
    return out;
}

void EffectManager::ResetStats() {
    Table().clear();
}

// Call this after the entry is in the list and marked as used, because the peak comes from a fresh
// count. Both maxima only rise until ResetStats(): a peak of 5 stays when later only 2 are busy.
void EffectManager::count(int id) {
    Counters& c = Table()[id];
    ++c.starts;
    if (id >= 0 && id < poolids) {
        c.peak = std::max(c.peak, InUse(id));
        c.pooled = std::max(c.pooled, PoolCount(id));
    }
}

engine::GameObject* EffectManager::pooledTemplate(int id) const {
    switch (id) {
        case 0:
            return MonsterDieEffect.Get();
        case 1:
            return MonsterHitEffect.Get();
        case 2:
            return CoinBigEffect.Get();
        case 3:
            return Coin5Effect.Get();
        default:
            return nullptr;
    }
}

// A handle that yields null is not counted, so it takes no place in the id's pool.
int EffectManager::PoolCount(int id) const {
    return static_cast<int>(std::count_if(m_effectlist.begin(), m_effectlist.end(), [&](auto& h) {
        const EffectMoveAutoDelete* e = h.Get();
        return e && e->ID == id;
    }));
}

int EffectManager::InUse(int id) const {
    return static_cast<int>(std::count_if(m_effectlist.begin(), m_effectlist.end(), [&](auto& h) {
        const EffectMoveAutoDelete* e = h.Get();
        return e && e->ID == id && e->m_bUsed;
    }));
}

EffectMoveAutoDelete* EffectManager::PopEffect(int id) {
    if (id < 0 || id >= poolids) {
        return nullptr;
    }
    // One pass looks for a free entry and, on the way, notes the busy one with the smallest start
    // time in case none is free.
    EffectMoveAutoDelete* oldest = nullptr;
    int ofId = 0;
    for (const auto& h : m_effectlist) {
        EffectMoveAutoDelete* e = h.Get();
        if (!e || e->ID != id) {
            continue;
        }
        ++ofId;
        if (!e->m_bUsed) {
            e->m_bUsed = true;
            count(id);
            return e;
        }
        if (!oldest || e->m_fStartTime < oldest->m_fStartTime) {
            oldest = e;
        }
    }
    // With seven entries, all busy, the code below adds an eighth; with eight the oldest is used
    // again.
    if (ofId >= poolmax && oldest) {
        // A full pool: the oldest mark is nearly faded; it starts over at the new place.
        oldest->m_bReuse = true;
        count(id);
        return oldest;
    }
    engine::GameObject* source = pooledTemplate(id);
    engine::GameObject* copy = source ? engine::Instantiate(source) : nullptr;
    EffectMoveAutoDelete* effect = copy ? copy->GetComponent<EffectMoveAutoDelete>() : nullptr;
    // Without an EffectMoveAutoDelete the copy cannot be tracked in the pool, so it is destroyed
    // and not left behind in the scene.
    if (!effect) {
        if (copy) {
            engine::Destroy(copy);
        }
        return nullptr;
    }
    effect->ID = id;
    effect->m_tm = &copy->GetTransform();
    m_effectlist.push_back(effect);
    // In use from the start: a second request in the same frame must not get it again.
    effect->m_bUsed = true;
    count(id);
    return effect;
}

// A null is skipped, so one unset side effect does not keep the other from starting.
void EffectManager::restart(engine::GameObject* obj) {
    if (!obj) {
        return;
    }
    obj->SetActive(true);
    std::vector<engine::ParticleSystem*> systems;
    obj->GetComponentsInChildren(systems, true);
    for (engine::ParticleSystem* p : systems) {
        p->Play(false);
    }
}

engine::GameObject* EffectManager::CreateEffect(int id) {
    engine::GameObject* source = nullptr;
    bool active = true;
    switch (id) {
        case 100:
            source = FigureDropEffect.Get();
            break;
        case 101:
            source = ItemDropEffect.Get();
            break;
        case 102:
            // These two belong to the scene and are not handed out, so null is the normal result
            // for this id and no sign of failure.
            restart(SideUpEffectL.Get());
            restart(SideUpEffectR.Get());
            count(id);
            return nullptr;
        case 103:
            source = PuzzleHitEffect.Get();
            // This copy is handed over inactive; the caller must activate it before it can show.
            active = false;
            break;
        default:
            return nullptr;
    }
    if (!source) {
        return nullptr;
    }
    engine::GameObject* copy = engine::Instantiate(source);
    if (copy) {
        copy->SetActive(active);
        count(id);
    }
    return copy;
}
