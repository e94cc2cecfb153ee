#include "effects/EffectDump.h"

#include <nlohmann/json.hpp>

#include "effects/EffectManager.h"
#include "effects/EffectMonsterHitText.h"
#include "platform/app/Engine.h"
#include "platform/storage/PrefStore.h"

void EffectDump::Install() {
    static const engine::Engine* installedIn = nullptr;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine == installedIn) {
        return;
    }
    installedIn = engine;
    engine->AddDumpSection("effects", [] { return ToJson(); });
}

std::string EffectDump::ToJson() {
    nlohmann::json ids = nlohmann::json::object();
    for (const EffectManager::IdStats& s : EffectManager::Stats()) {
        nlohmann::json e = {{"starts", s.starts}};
        if (s.id >= 0 && s.id < EffectManager::poolids) {
            e["pool_peak_in_use"] = s.peak;
            e["pool_size"] = s.pooled;
            e["pool_max"] = EffectManager::poolmax;
        }
        ids[std::to_string(s.id)] = std::move(e);
    }
    nlohmann::json out;
    out["effect_ids"] = std::move(ids);
    out["best_combo"] = engine::PrefStore::Get().GetInt("combo", 0);
    out["best_combo_this_run"] = EffectMonsterHitText::RunBest();
    return out.dump();
}
