/*
 * Writes a snapshot of the running game as one JSON text for the engine's state dump. Install()
 * hands the engine a callback, and ToJson() gathers the values when that callback runs, so nothing
 * is cached between dumps. Managers and scenes are reached through static instances that may be
 * missing, in which case their part is null or left out. Objects on the field are found by tag,
 * then filtered by layer and by the component they carry.
 */
#include "scenes/FieldDump.h"

#include <nlohmann/json.hpp>

#include "effects/SoundManager.h"
#include "field/DropCoinScript.h"
#include "field/DropGameItem.h"
#include "field/FigureMonster.h"
#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"
#include "scenes/CoinLedger.h"
#include "scenes/SceneGameWithPuzzle.h"

namespace {

constexpr int kUILayer = 9;  // the collection viewer shows figures there, off the field

nlohmann::json Position(const engine::GameObject* obj) {
    // Three plain numbers in braces become a JSON array; the library writes a NaN or infinite
    // coordinate as null.
    const glm::vec3 p = obj->GetTransform().Position();
    return {p.x, p.y, p.z};
}

// Objects with the tag that are on the field: active, alive, not shown by the interface.
template <class F>
void ForEachOnField(const char* tag, F&& f) {
    for (engine::GameObject* obj : engine::SceneManager::Get().FindGameObjectsWithTag(tag)) {
        if (!obj->IsDestroyed() && obj->Layer() != kUILayer) {
            f(obj);
        }
    }
}

template <class Array>
nlohmann::json List(const Array& values) {
    // The copy to int gives plain JSON numbers for any element type that converts to int.
    return nlohmann::json(std::vector<int>(values.begin(), values.end()));
}

nlohmann::json Profile() {
    const UserInfo* u = UserInfo::Manager;
    // A null profile in the dump differs from one whose counters are all 0.
    if (!u) {
        return nullptr;
    }
    return {
        {"level", u->m_level},
        {"experience", u->m_exp},
        {"coins", u->CoinNum},
        {"crystals", u->Cash},
        {"jackpot_gauge", u->JackPotPoint},
        {"offline_coins", u->TodayChargeCoin},
        {"items", List(u->m_item_itm)},
        {"figures", List(u->m_item_mon)},
        {"boss_figures", List(u->m_item_boss)},
    };
}

const char* StatusName(eGameManagerStatus s) {
    // With no default case, compilers that check enum switches can point out a status added later;
    // until it is handled it reads as "unknown".
    switch (s) {
        case eGameManagerStatus::GamePlay:
            return "GamePlay";
        case eGameManagerStatus::JackPot:
            return "JackPot";
        case eGameManagerStatus::GamePlayToJackPot:
            return "GamePlayToJackPot";
        case eGameManagerStatus::Tutorial:
            return "Tutorial";
    }
    return "unknown";
}

}  // namespace

void FieldDump::Install() {
    // Remembers the engine served last, so further calls for it add no second section while a
    // different engine gets its own.
    static const engine::Engine* installedIn = nullptr;
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine == installedIn) {
        return;
    }
    installedIn = engine;
    engine->AddDumpSection("field", [] { return ToJson(); });
}

std::string FieldDump::ToJson() {
    nlohmann::json out;
    out["scene"] = engine::SceneManager::Get().ActiveScene().Name();
    out["time_scale"] = engine::Time::TimeScale();
    // Without a game manager the status is null, and hearts, queues and boss mode are absent
    // rather than 0.
    if (const GameManager* gm = GameManager::Manager) {
        out["status"] = StatusName(gm->m_status);
        out["hearts"] = gm->m_shotcoin_cannum;
        out["queued_coins"] = gm->NormalQueueCount();
        out["queued_specials"] = gm->SpecialQueueCount();
        out["boss_mode"] = gm->m_bBossMode;
    } else {
        out["status"] = nullptr;
    }
    if (const SceneGameWithPuzzle* scene = SceneGameWithPuzzle::ms_pkInstance) {
        out["scene_status"] = ToInt(scene->m_status);
        out["pause_state"] = scene->m_nGamePause;
    }
    out["profile"] = Profile();
    // The ledger returns text; parsing it nests an object instead of a quoted string, and its
    // "null" before the first look becomes a JSON null.
    out["coin_ledger"] = nlohmann::json::parse(CoinLedger::ToJson());
    // Starts as an object so that a game without sounds gives {} and not null.
    nlohmann::json heard = nlohmann::json::object();
    // At exit the manager has already let go of its instance; the object is still there.
    const SoundManager* sound = SoundManager::Manager;
    if (!sound) {
        sound = engine::SceneManager::Get().FindObjectOfType<SoundManager>(true);
    }
    if (sound) {
        for (const auto& [name, count] : sound->PlayRequestsByName()) {
            heard[name] = count;
        }
    }
    out["sounds_heard"] = std::move(heard);

    nlohmann::json coins = nlohmann::json::array();
    ForEachOnField("t_coin", [&](engine::GameObject* obj) {
        // The tag alone is not enough: an object without the coin script has no type to report and
        // is skipped. Figures and items below follow the same rule.
        if (const auto* coin = obj->GetComponent<DropCoinScript>()) {
            coins.push_back({{"type", ToInt(coin->CoinType())}, {"position", Position(obj)}});
        }
    });
    nlohmann::json figures = nlohmann::json::array();
    ForEachOnField("t_fig", [&](engine::GameObject* obj) {
        if (const auto* fig = obj->GetComponent<FigureMonster>()) {
            figures.push_back(
                {{"index", fig->Index()}, {"boss", fig->Boss()}, {"position", Position(obj)}});
        }
    });
    nlohmann::json items = nlohmann::json::array();
    ForEachOnField("t_itm", [&](engine::GameObject* obj) {
        if (const auto* item = obj->GetComponent<DropGameItem>()) {
            items.push_back({{"index", item->Index}, {"position", Position(obj)}});
        }
    });
    out["coins"] = std::move(coins);
    out["figures"] = std::move(figures);
    out["items"] = std::move(items);
    return out.dump();
}
