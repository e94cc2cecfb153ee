/*
 * Writes one JSON line per relevant commit, pairing the profile values in the store with a count
 * of the objects in the scene. Record first asks whether the pending keys matter, then opens the
 * file if needed, gathers both halves and flushes the line. It has to run while the keys are still
 * pending, as that is how it recognises the commit.
 */
#include "field/SaveTrace.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "field/DropGameItem.h"
#include "field/FigureMonster.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "profile/FieldSnapshotFormat.h"
#include "profile/ProfileKeys.h"

namespace {

// Leaves out objects already marked destroyed that the tag search still returns; counting them
// would show things no longer on the field.
std::vector<engine::GameObject*> Live(const char* tag) {
    std::vector<engine::GameObject*> out;
    for (engine::GameObject* obj : engine::SceneManager::Get().FindGameObjectsWithTag(tag)) {
        if (!obj->IsDestroyed()) {
            out.push_back(obj);
        }
    }
    return out;
}

// An unset key becomes JSON null, so the line still names it. The final std::get relies on string
// being the one type left after int and float.
nlohmann::json Value(const engine::PrefStore& store, const std::string& key) {
    const auto v = store.GetValue(key);
    if (!v) {
        return nullptr;
    }
    if (const int* i = std::get_if<int>(&*v)) {
        return *i;
    }
    if (const float* f = std::get_if<float>(&*v)) {
        return static_cast<double>(*f);
    }
    return std::get<std::string>(*v);
}

}  // namespace

std::string SaveTrace::FileFromEnvironment() {
    const char* file = std::getenv("PUSHER_SAVE_TRACE");
    return file ? file : "";
}

void SaveTrace::Record(engine::PrefStore& store) {
    bool relevant = store.IsPending(FieldSnapshotFormat::kKey);
    store.ForEachPending(
        [&](std::string_view key) { relevant = relevant || ProfileKeys::IsFieldTied(key); });
    if (!relevant) {
        return;
    }
    // Set up once per process: the variable is read at the first relevant commit, and an empty
    // name or a failed open leaves the trail off from then on. Append mode keeps the lines of
    // earlier runs.
    static FILE* out = [] {
        const std::string file = FileFromEnvironment();
        return file.empty() ? nullptr : std::fopen(file.c_str(), "a");
    }();
    if (!out) {
        return;
    }
    nlohmann::json profile = nlohmann::json::object();
    for (const auto& rule : ProfileKeys::Table()) {
        if (rule.fieldTied) {
            profile[rule.key] = Value(store, rule.key);
        }
    }
    std::vector<int> items(8, 0), figures(10, 0), boss(10, 0);
    int crystals = 0;
    for (engine::GameObject* obj : Live("t_itm")) {
        if (const auto* item = obj->GetComponent<DropGameItem>()) {
            if (item->Index >= 0 && item->Index < 8) {
                ++items[static_cast<size_t>(item->Index)];
            } else {
                // Any index outside 0..7 counts as a crystal, whereas a figure index outside 0..9
                // below is not counted at all.
                ++crystals;
            }
        }
    }
    for (engine::GameObject* obj : Live("t_fig")) {
        if (const auto* fig = obj->GetComponent<FigureMonster>()) {
            if (fig->Index() >= 0 && fig->Index() < 10) {
                ++(fig->Boss() ? boss : figures)[static_cast<size_t>(fig->Index())];
            }
        }
    }
    const nlohmann::json line = {
        {"time", engine::Time::GameTime()},
        {"profile", profile},
        {"field",
         {{"coins", Live("t_coin").size()},
          {"crystals", crystals},
          {"items", items},
          {"figures", figures},
          {"boss_figures", boss}}},
    };
    std::fprintf(out, "%s\n", line.dump().c_str());
    std::fflush(out);
}
