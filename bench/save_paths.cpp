// What the save paths cost, on a store file as the game keeps it:
// - a paired commit: a field-tied profile key changes, and the commit also writes the whole
//   tied profile and the field snapshot (encode plus the SQLite commit with its sync);
// - the first start on a large snapshot: a field of 5,000 coins rebuilt and its first second
//   of frames played.
//
//   bench_save_paths [game seconds before measuring, default 60] [commits, default 200]
//                    [coins of the large snapshot, default 5000]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/SceneManager.h"
#include "platform/input/BotInputBackend.h"
#include "platform/storage/Base64.h"
#include "platform/storage/BinaryStream.h"
#include "platform/storage/PrefStore.h"
#include "platform/time/Time.h"
#include "profile/FieldSnapshotFormat.h"
#include "profile/UserInfo.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

size_t LiveCoins() {
    return SceneManager::Get().FindGameObjectsWithTag("t_coin").size();
}

void Summary(const char* what, std::vector<double> us) {
    std::sort(us.begin(), us.end());
    double sum = 0.0;
    for (double u : us) {
        sum += u;
    }
    std::printf("  %-34s %8.1f us mean, %8.1f median, %8.1f p95 (%zu)\n", what,
                sum / static_cast<double>(us.size()), us[us.size() / 2], us[us.size() * 95 / 100],
                us.size());
}

// 5,000 coins in layers over the table, as a snapshot text.
std::string BigField(size_t coins) {
    BinaryWriter w;
    const auto coin = [&](BinaryWriter& out, size_t i) {
        const float x = -3.0f + 0.45f * static_cast<float>(i % 14);
        const float z = -1.5f + 0.45f * static_cast<float>((i / 14) % 18);
        const float y = 0.12f + 0.22f * static_cast<float>(i / (14 * 18));
        out.WriteByte(0);
        for (float v : {x, y, z, 0.0f, 0.0f, 0.0f}) {
            out.WriteFloat(v);
        }
    };
    const auto bytes = FieldSnapshotFormat::Write({FieldSnapshotFormat::Section{coins, coin},
                                                   FieldSnapshotFormat::Section{},
                                                   FieldSnapshotFormat::Section{}});
    return Base64::Encode(bytes);
}

}  // namespace

int main(int argc, char** argv) {
    const double warmup = argc > 1 ? std::atof(argv[1]) : 60.0;
    const int commits = argc > 2 ? std::atoi(argv[2]) : 200;
    const size_t bigField = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 5000;
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "pusher-bench-save-paths";
    fs::remove_all(dir);
    fs::create_directories(dir);

    PrefStore::Install(PrefStore::OpenInFolder(dir));
    EngineConfig cfg;
    cfg.headless = true;
    cfg.seed = 1;
    {
        Engine engine(cfg);
        engine.SetInput(BotInputBackend::MakeAutoplay(1, nullptr));
        SceneLoader::InstallAsSceneBuilder();
        if (!SceneManager::Get().LoadSceneNow("SceneGame")) {
            std::fprintf(stderr, "bench_save_paths: SceneGame did not load\n");
            return 1;
        }
        while (Time::GameTime() < warmup) {
            engine.Frame(cfg.frameStep);
        }
        PrefStore& store = PrefStore::Get();
        GameManager* field = GameManager::Manager;
        UserInfo* user = UserInfo::Manager;
        if (!field || !user) {
            std::fprintf(stderr, "bench_save_paths: no game running\n");
            return 1;
        }
        std::vector<double> encode, paired, plain;
        for (int i = 0; i < commits; ++i) {
            auto t0 = Clock::now();
            field->SaveGame();
            encode.push_back(Since(t0) * 1e6);
            store.Commit();

            // A tied key: the commit carries the profile and the field with it.
            user->AddGameItem(0, i % 2 == 0 ? 1 : -1);
            t0 = Clock::now();
            store.Commit();
            paired.push_back(Since(t0) * 1e6);

            // An untied key, for comparison: the plain commit of one value.
            store.SetInt("combo", i);
            t0 = Clock::now();
            store.Commit();
            plain.push_back(Since(t0) * 1e6);
        }
        const std::string ct = store.GetString(FieldSnapshotFormat::kKey);
        std::printf(
            "save paths on %s, after %.0f s of play: %zu coins on the field, \"ct\" %zu "
            "characters\n",
            store.FilePath().c_str(), Time::GameTime(), LiveCoins(), ct.size());
        Summary("snapshot encode (SaveGame)", encode);
        Summary("paired commit (profile + field)", paired);
        Summary("plain commit (one untied key)", plain);
    }

    // A start on 5,000 saved coins.
    PrefStore::Get().SetString(FieldSnapshotFormat::kKey, BigField(bigField));
    PrefStore::Get().Commit();
    {
        Engine engine(cfg);
        SceneLoader::InstallAsSceneBuilder();
        auto t0 = Clock::now();
        if (!SceneManager::Get().LoadSceneNow("SceneGame")) {
            std::fprintf(stderr, "bench_save_paths: SceneGame did not load\n");
            return 1;
        }
        engine.Frame(cfg.frameStep);
        const double load = Since(t0);
        const size_t rebuilt = LiveCoins();
        t0 = Clock::now();
        for (int i = 0; i < 60; ++i) {
            engine.Frame(cfg.frameStep);
        }
        const double second = Since(t0);
        std::printf(
            "start on a %zu-coin snapshot: scene load and first frame %.3f s (%zu coins "
            "rebuilt), next 60 frames %.3f s\n",
            bigField, load, rebuilt, second);
    }
    PrefStore::Install(nullptr);
    fs::remove_all(dir);
    return 0;
}
