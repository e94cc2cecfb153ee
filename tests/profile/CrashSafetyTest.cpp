// The game killed at random moments, fifty times over on one data folder: the store always
// opens intact, every profile key tied to the field comes from the same moment as the field,
// and the game always starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/storage/Base64.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "profile/FieldSnapshotFormat.h"
#include "profile/GameProcess.h"
#include "profile/ProfileKeys.h"

namespace {

using engine::PrefStore;
using nlohmann::json;

constexpr int kRuns = 50;

// The profile keys that move with the field.
std::vector<std::string> TiedKeys() {
    std::vector<std::string> keys;
    for (const auto& rule : ProfileKeys::Table()) {
        if (rule.fieldTied) {
            keys.push_back(rule.key);
        }
    }
    return keys;
}

// What a snapshot describes, counted as the game's save trail counts the live field.
json FieldOf(const std::string& ct) {
    std::vector<int> items(8, 0), figures(10, 0), boss(10, 0);
    int coins = 0, crystals = 0;
    if (!ct.empty()) {
        const auto bytes = engine::Base64::Decode(ct);
        std::string why;
        const auto layout = bytes ? FieldSnapshotFormat::Scan(*bytes, why) : std::nullopt;
        EXPECT_TRUE(layout) << why;
        if (layout) {
            coins = static_cast<int>(layout->records[FieldSnapshotFormat::Coin].size());
            for (size_t at : layout->records[FieldSnapshotFormat::Figure]) {
                ++((*bytes)[at + 1] ? boss : figures)[(*bytes)[at]];
            }
            for (size_t at : layout->records[FieldSnapshotFormat::Item]) {
                const int index = (*bytes)[at];
                index < 8 ? ++items[static_cast<size_t>(index)] : ++crystals;
            }
        }
    }
    return {{"coins", coins},
            {"crystals", crystals},
            {"items", items},
            {"figures", figures},
            {"boss_figures", boss}};
}

struct Saved {
    json profile;  // every tied key, null when absent
    json field;
    int playCount = 0;
    bool hasField = false;  // a snapshot is stored
};

json ValueOf(const PrefStore& store, const std::string& key) {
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

// Opens the store as the game does; any complaint on stderr means it was not intact.
Saved OpenIntact(const std::filesystem::path& file) {
    {
        storage_test::RawDb db(file);
        EXPECT_EQ(db.QueryText("PRAGMA integrity_check"), "ok");
    }
    testing::internal::CaptureStderr();
    auto store = PrefStore::Open(file);
    const std::string complaints = testing::internal::GetCapturedStderr();
    EXPECT_EQ(complaints, "");
    EXPECT_TRUE(store->IsPersistent());
    Saved s;
    s.profile = json::object();
    for (const auto& key : TiedKeys()) {
        s.profile[key] = ValueOf(*store, key);
    }
    s.field = FieldOf(store->GetString("ct"));
    s.hasField = !store->GetString("ct").empty();
    s.playCount = store->GetInt("p");
    return s;
}

bool SameProfile(const json& a, const json& b) {
    for (const auto& key : TiedKeys()) {
        const json& x = a[key];
        const json& y = b[key];
        if (x.is_number_float() || y.is_number_float()) {
            if (!x.is_number() || !y.is_number() ||
                std::abs(x.get<double>() - y.get<double>()) >
                    1e-6 * std::max(1.0, std::abs(x.get<double>()))) {
                return false;
            }
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

// Every profile key against the field: the store after a kill must be one line of the save
// trail, profile and field together (a new profile, with nothing saved yet, counts as a line).
std::string Verdict(const Saved& saved, const std::vector<json>& trail) {
    const json* sameProfile = nullptr;
    bool fresh = true;
    for (const auto& key : TiedKeys()) {
        fresh = fresh && saved.profile[key].is_null();
    }
    if (fresh && saved.field == FieldOf("")) {
        return "";
    }
    for (auto it = trail.rbegin(); it != trail.rend(); ++it) {
        if (SameProfile(saved.profile, (*it)["profile"])) {
            if ((*it)["field"] == saved.field) {
                return "";
            }
            sameProfile = sameProfile ? sameProfile : &*it;
        }
    }
    if (sameProfile) {
        return "mixed save: the profile of game time " + (*sameProfile)["time"].dump() +
               " with the field " + saved.field.dump() + " instead of " +
               (*sameProfile)["field"].dump();
    }
    return "the profile on disk is in no line of the trail: " + saved.profile.dump();
}

TEST(CrashSafety, KilledAtRandomMomentsProfileAndFieldAlwaysComeFromOneMoment) {
    storage_test::TempDir dir;
    const auto data = dir / "data";
    const auto file = data / PrefStore::kFileName;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    // Fast frames: kills land anywhere in the first minutes of play, mostly between the
    // 30-second full saves.
    std::uniform_int_distribution<int> killAfterMs(30, 1000);

    std::vector<json> trail;
    int savedRuns = 0;
    Saved last;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto log = dir / ("run" + std::to_string(run) + ".log");
        const auto trace = dir / ("trace" + std::to_string(run) + ".jsonl");
        storage_test::ScopedEnv env("PUSHER_SAVE_TRACE", trace.c_str());
        GameProcess game({"--headless", "--scene", "SceneGame", "--autoplay", "--seed",
                          std::to_string(run), "--frame-step", "0.1", "--data-dir", data.string()},
                         log);
        ASSERT_TRUE(game.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        const int status = game.Kill();
        // Anything but our kill is the game failing on its own, on what the last kill left.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << storage_test::ReadFile(log);
        if (std::filesystem::exists(trace)) {
            std::istringstream lines(storage_test::ReadFile(trace));
            for (std::string line; std::getline(lines, line);) {
                if (!line.empty()) {
                    trail.push_back(json::parse(line));
                }
            }
        }
        if (!std::filesystem::exists(file)) {
            continue;  // killed before the store was first written
        }
        const Saved after = OpenIntact(file);
        EXPECT_EQ(Verdict(after, trail), "");
        savedRuns += after.playCount != last.playCount;
        last = after;
    }
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
    }
    RecordProperty("runs_that_saved", savedRuns);
    RecordProperty("traced_commits", static_cast<int>(trail.size()));

    // The game starts on what the last kill left and rebuilds the saved field.
    const auto dump = dir / "last.json";
    ASSERT_TRUE(GameProcess::Run({"--headless", "--scene", "SceneGame", "--seconds", "0",
                                  "--data-dir", data.string(), "--dump-state", dump.string()},
                                 dir / "last.log"))
        << storage_test::ReadFile(dir / "last.log");
    const json state = ReadDump(dump);
    ASSERT_TRUE(state.is_object());
    if (last.hasField) {  // else every kill came before the first save: the initial table
        EXPECT_EQ(state["field"]["coins"].size(), last.field["coins"].get<size_t>());
    }
    if (!last.profile["l"].is_null()) {
        EXPECT_EQ(state["profile"]["level"], last.profile["l"]);
        EXPECT_EQ(state["profile"]["crystals"], last.profile["g"]);
    }
}

// The signals a desktop sends a game it wants gone end it as a quit does: the quit-time saves
// and the state dump are written.
TEST(CrashSafety, TermIntAndHupQuitWithTheSaves) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        storage_test::TempDir dir;
        const auto data = dir / "data";
        const auto dump = dir / "dump.json";
        GameProcess game({"--headless", "--scene", "SceneGame", "--autoplay", "--frame-step", "0.1",
                          "--data-dir", data.string(), "--dump-state", dump.string()},
                         dir / "run.log");
        ASSERT_TRUE(game.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        const int status = game.Signal(signal);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << storage_test::ReadFile(dir / "run.log");
        const json state = ReadDump(dump);
        ASSERT_TRUE(state.is_object());
        const Saved saved = OpenIntact(data / PrefStore::kFileName);
        EXPECT_EQ(saved.playCount, 1);
        EXPECT_EQ(saved.profile["c"], state["profile"]["coins"]);
        EXPECT_EQ(saved.field["coins"], state["field"]["coins"].size());
    }
}

}  // namespace
