/*
 * Builds a JSON text from the effect counters, the combo records and the pop-ups now showing, and
 * registers it with the engine as a dump section. Install() passes a callback and not a finished
 * text, so the values are read when the callback runs.
 */
#include "effects/EffectDump.h"

#include <nlohmann/json.hpp>

#include "effects/EffectCoinDrop.h"
#include "effects/EffectCoinDropText.h"
#include "effects/EffectItemDropText.h"
#include "effects/EffectManager.h"
#include "effects/EffectMonsterHitText.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "platform/ui/UILabel.h"

void EffectDump::Install() {
    // Holds the engine that already has the section, so repeated calls add it once, while a
    // different current engine gets its own.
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
        // Only ids 0 to 3 have a pool; the others get no pool fields instead of misleading zeros.
        if (s.id >= 0 && s.id < EffectManager::poolids) {
            e["pool_peak_in_use"] = s.peak;
            e["pool_size"] = s.pooled;
            e["pool_max"] = EffectManager::poolmax;
        }
        ids[std::to_string(s.id)] = std::move(e);
    }
    nlohmann::json out;
    out["effect_ids"] = std::move(ids);
    // The stored record is written when a run ends, but the run best rises with each hit, so the
    // second can be ahead of the first.
    out["best_combo"] = engine::PrefStore::Get().GetInt("combo", 0);
    out["best_combo_this_run"] = EffectMonsterHitText::RunBest();
    // What the pop-ups show at this moment (a screenshot taken now shows them).
    nlohmann::json shown = nlohmann::json::array();
    const engine::SceneManager& scenes = engine::SceneManager::Get();
    if (const EffectCoinDrop* popups = scenes.FindObjectOfType<EffectCoinDrop>(true)) {
        for (const EffectCoinDropText* t : popups->m_coindroptext) {
            // Hidden texts stay in the array for reuse, so the active check decides what counts as
            // on screen.
            if (t && t->GetGameObject()->ActiveInHierarchy() && t->m_text) {
                shown.push_back({{"kind", "coins"}, {"text", t->m_text->PlainText()}});
            }
        }
        for (const EffectItemDropText* t : popups->m_objdroptext) {
            if (t && t->GetGameObject()->ActiveInHierarchy() && t->m_text) {
                // m_bPic is set for figures only, so a crystal text is listed as "item" too.
                shown.push_back(
                    {{"kind", t->m_bPic ? "figure" : "item"}, {"text", t->m_text->PlainText()}});
            }
        }
    }
    if (const auto* combo = scenes.FindObjectOfType<EffectMonsterHitText>(false)) {
        if (combo->m_text) {
            shown.push_back({{"kind", "combo"}, {"text", combo->m_text->PlainText()}});
        }
    }
    out["popups_on_screen"] = std::move(shown);
    return out.dump();
}
