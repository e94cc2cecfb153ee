// The game killed at random moments, fifty times over on one data folder: the store always
// opens intact, profile and field always come from the same save, and the game always starts.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include "platform/storage/Base64.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/StorageTestSupport.h"
#include "profile/FieldSnapshotFormat.h"
#include "profile/GameProcess.h"

namespace {

using engine::PrefStore;

constexpr int kRuns = 50;

struct Saved {
    int playCount = 0;  // "p": written by the full save only
    std::string field;  // "ct": written by the full save only
};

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
    Saved s{store->GetInt("p"), store->GetString("ct")};
    if (!s.field.empty()) {
        const auto bytes = engine::Base64::Decode(s.field);
        std::string why;
        EXPECT_TRUE(bytes && FieldSnapshotFormat::Scan(*bytes, why)) << why;
    }
    return s;
}

// A script that sends the game to the background every few seconds: each trip is a full save
// (the bot answers the paused notice), so kills land among many of them.
std::filesystem::path WritePauseScript(const std::filesystem::path& dir) {
    std::string text;
    for (int i = 0; i < 200; ++i) {
        text += "wait 1.5\npause\nwait 0.2\nresume\n";
    }
    const auto file = dir / "pauses.txt";
    storage_test::WriteFile(file, text);
    return file;
}

TEST(CrashSafety, KilledAtRandomMomentsTheGameKeepsOneWholeSave) {
    storage_test::TempDir dir;
    const auto data = dir / "data";
    const auto file = data / PrefStore::kFileName;
    const auto script = WritePauseScript(dir.Path());
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> killAfterMs(30, 900);

    Saved before;
    int savedRuns = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto log = dir / ("run" + std::to_string(run) + ".log");
        GameProcess game(
            {"--headless", "--scene", "SceneGame", "--autoplay", "--seed", std::to_string(run),
             "--script", script.string(), "--frame-step", "0.16", "--data-dir", data.string()},
            log);
        ASSERT_TRUE(game.Started());
        std::this_thread::sleep_for(std::chrono::milliseconds(killAfterMs(random)));
        const int status = game.Kill();
        // Anything but our kill is the game failing on its own, on what the last kill left.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << storage_test::ReadFile(log);
        if (!std::filesystem::exists(file)) {
            continue;  // killed before the store was first written
        }

        const Saved after = OpenIntact(file);
        // Both written by the same saves: either the run saved (both new) or it did not.
        const bool profileSaved = after.playCount != before.playCount;
        const bool fieldSaved = after.field != before.field;
        EXPECT_EQ(profileSaved, fieldSaved)
            << "p " << before.playCount << " -> " << after.playCount;
        if (profileSaved) {
            EXPECT_EQ(after.playCount, before.playCount + 1);
        }
        savedRuns += profileSaved;
        before = after;
    }
    for (const auto& entry : std::filesystem::directory_iterator(data)) {
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos)
            << entry.path();
    }
    RecordProperty("runs_that_saved", savedRuns);

    // The game starts on what the last kill left and rebuilds the saved field.
    const auto dump = dir / "last.json";
    ASSERT_TRUE(GameProcess::Run({"--headless", "--scene", "SceneGame", "--seconds", "0.001",
                                  "--data-dir", data.string(), "--dump-state", dump.string()},
                                 dir / "last.log"))
        << storage_test::ReadFile(dir / "last.log");
    const nlohmann::json state = ReadDump(dump);
    ASSERT_TRUE(state.is_object());
    if (!before.field.empty()) {
        const auto bytes = engine::Base64::Decode(before.field);
        std::string why;
        const auto layout = FieldSnapshotFormat::Scan(*bytes, why);
        ASSERT_TRUE(layout);
        EXPECT_EQ(state["field"]["coins"].size(),
                  layout->records[FieldSnapshotFormat::Coin].size());
        EXPECT_EQ(state["field"]["items"].size(),
                  layout->records[FieldSnapshotFormat::Item].size());
    }
}

}  // namespace
