// Whole headless runs of the game with the bot and a trace, as the simulator starts them: the
// same seed plays the same game (series and events alike), another seed another one, for both
// kinds of player; the run ends with the summary a person reads, above the lines scripts read.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "RunData.h"
#include "profile/GameProcess.h"

namespace {

using storage_test::TempDir;

struct Played {
    sim::RunData run;
    std::string output;
};

Played Play(const std::filesystem::path& dir, const std::string& bot, int seed,
            const std::string& name) {
    const auto folder = dir / name;
    std::filesystem::create_directories(folder);
    GameProcess game({"--headless", "--autoplay", "--bot", bot, "--seed", std::to_string(seed),
                      "--seconds", "40", "--data-dir", (folder / "data").string(), "--trace",
                      (folder / "trace.csv").string()},
                     folder / "log.txt");
    EXPECT_TRUE(game.Started());
    const int status = game.Wait();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
    Played p;
    std::string error;
    EXPECT_TRUE(sim::ReadTrace(folder / "trace.csv", p.run, error)) << error;
    std::ifstream log(folder / "log.txt");
    std::ostringstream text;
    text << log.rdbuf();
    p.output = text.str();
    return p;
}

// The series without the memory column, which is the process's, not the game's.
std::vector<std::vector<double>> GameColumns(const sim::RunData& run) {
    const int rss = run.Column("rss_kb");
    auto rows = run.rows;
    for (auto& row : rows) {
        row.erase(row.begin() + rss);
    }
    return rows;
}

std::vector<std::string> EventLines(const sim::RunData& run) {
    std::vector<std::string> out;
    for (const auto& e : run.events) {
        out.push_back(std::to_string(e.time) + e.kind + std::to_string(e.a) + "," +
                      std::to_string(e.b) + "," + std::to_string(e.x));
    }
    return out;
}

TEST(BotRun, TheSameSeedPlaysTheSameGame) {
    TempDir dir;
    for (const std::string bot : {"good", "casual"}) {
        const Played a = Play(dir.Path(), bot, 7, bot + "_a");
        const Played b = Play(dir.Path(), bot, 7, bot + "_b");
        const Played c = Play(dir.Path(), bot, 8, bot + "_c");
        ASSERT_GE(a.run.rows.size(), 40u) << bot;
        EXPECT_GT(a.run.Last("shots"), 10.0) << bot << ": the bot plays";
        EXPECT_EQ(GameColumns(a.run), GameColumns(b.run)) << bot;
        EXPECT_EQ(EventLines(a.run), EventLines(b.run)) << bot;
        EXPECT_NE(GameColumns(a.run), GameColumns(c.run)) << bot;
    }
}

TEST(BotRun, EndsWithASummaryAboveTheLinesScriptsRead) {
    TempDir dir;
    const Played p = Play(dir.Path(), "good", 3, "summary");
    const std::string& out = p.output;
    for (const char* part : {"coins     300 at the start", "won (", "spent on shots", "hits",
                             "level", "jackpots", "bosses", "figures"}) {
        EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
    }
    const size_t summary = out.find("pusher: the game");
    const size_t frames = out.find(" frames, ");
    const size_t data = out.find("pusher: data in ");
    ASSERT_NE(summary, std::string::npos);
    EXPECT_LT(summary, frames);
    EXPECT_LT(frames, data);
}

}  // namespace
