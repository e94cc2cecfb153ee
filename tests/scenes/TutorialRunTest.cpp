// The shipped tutorial script, run by the game binary on a fresh data folder: it plays the
// lesson to its end and arrives in the game scene with the tutorial marked done.
#include <gtest/gtest.h>

#include "platform/storage/PrefStore.h"
#include "profile/GameProcess.h"

namespace {

TEST(TutorialRun, TheScriptPlaysTheTutorialToTheGameScene) {
    storage_test::TempDir dir;
    const std::string data = (dir / "data").string();
    const auto dump = dir / "dump.json";
    const std::string script =
        std::string(PUSHER_SOURCE_ASSETS) + "/../tests/scripts/tutorial_steps.txt";
    ASSERT_TRUE(GameProcess::Run({"--headless", "--scene", "SceneTutorial", "--data-dir", data,
                                  "--script", script, "--dump-state", dump.string()},
                                 dir / "run.log"))
        << storage_test::ReadFile(dir / "run.log");
    const nlohmann::json state = ReadDump(dump);
    ASSERT_TRUE(state.is_object());
    EXPECT_EQ(state["engine"]["scene"], "SceneGame");
    EXPECT_EQ(state["tutorial"]["tutorial_done"], true);
    EXPECT_EQ(engine::PrefStore::OpenInFolder(data)->GetInt("tutorial", 0), 1);
}

}  // namespace
