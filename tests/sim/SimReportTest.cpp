// The economy report from a small hand-made fixture of two runs: every plot has something to
// draw, the files are where the page links them, and the checks read the events right; the
// statistics it rests on give textbook values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "Report.h"
#include "Stats.h"
#include "platform/storage/StorageTestSupport.h"

using namespace sim;
using storage_test::TempDir;

namespace {

// Builds synthetic runs, has Report write its page, plots and tables to a temporary folder, and
// reads the files back. FixtureRun fills a run's series, events and offline probes with numbers
// chosen so that one named check must differ and others must not; the seed shifts only the coins.
// A second test gives Report a run with no data but a breach, and the last one checks the
// statistics functions directly, without files.
RunData FixtureRun(uint64_t seed) {
    RunData run;
    run.seed = seed;
    // Matched by position with the 18 values of a row below, so a column added here needs its
    // value at the same place there.
    run.columns = {"t",        "coins",       "level",         "shots",      "hits",
                   "paid",     "regenerated", "gifts",         "figures",    "boss_figures",
                   "jackpots", "bosses_met",  "bosses_beaten", "items_used", "items_bought",
                   "rss_kb",   "won_type0",   "won_type6"};
    // 721 rows over two hours. k runs from 0 to 1, so at t = 3600 a row has 250 coins plus the
    // seed and 1000 shots. The paid column equals the sum of the two won columns throughout.
    for (int t = 0; t <= 7200; t += 10) {
        const double k = t / 7200.0;
        run.rows.push_back({double(t), 300 - 100 * k + seed, 1 + 9 * k, 2000 * k, 1500 * k,
                            1800 * k, 40 * k, 100 * k, 3 * k, k, 4 * k, 2, 1, 5 * k, 2 * k, 30000,
                            1700 * k, 100 * k});
    }
    for (int j = 0; j < 4; ++j) {
        // The values 0, 5, 10 and 15 at 1000, 2500, 4000 and 5500 s.
        run.events.push_back({1000.0 + 1500.0 * j, "jackpot", j * 5 % 18, 0, 0, 0});
    }
    // 0.35 and 0.34 above the 21.0 in the last field, enough for the interval check to report a
    // difference.
    run.events.push_back({400.0, "refill", 0, 0, 21.35, 21.0});
    run.events.push_back({600.0, "refill", 0, 0, 21.34, 21.0});
    run.events.push_back({900.0, "boss_end", 3, 1, 0, 0});
    run.events.push_back({1900.0, "boss_end", 5, 0, 0, 0});
    // 31 against 30, and 41 against 40 below: overshooting by one must still pass the level
    // checks.
    run.events.push_back({300.0, "level_up", 2, 0, 31.0, 30.0});
    run.events.push_back({800.0, "level_up", 3, 0, 41.0, 40.0});
    for (int i = 0; i < 200; ++i) {
        // i = 0, 60, 120 and 180 drop a figure, 4 in 200 deaths; the two runs together give the 8
        // in 400 tested below.
        run.events.push_back({double(10 * i), "monster_die", 0, i % 60 == 0 ? 1 : 0, 0, 0});
    }
    run.events.push_back({50.0, "item_used", 2, 0, 0, 0});
    run.events.push_back({60.0, "item_bought", 4, 3, 0, 0});
    // 120 minutes at one coin per 5 make 24. The next probe's 1440 minutes would make 288, so
    // there the cap holds it to 100.
    run.offline.push_back({120.0, 200, 24, 24});
    run.offline.push_back({1440.0, 200, 100, 100});
    return run;
}

// A missing file reads as an empty string, so the checks for content below also catch a file that
// was not written.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(SimReport, WritesEveryPlotWithDataAndTheChecks) {
    TempDir dir;
    Report report({FixtureRun(1), FixtureRun(2)}, ReportInfo{2.0, "good", 2, 10.0, "test"});
    std::string error;
    ASSERT_TRUE(report.Write(dir.Path(), error)) << error;

    const std::string html = Read(dir.Path() / "index.html");
    ASSERT_FALSE(report.Plots().empty());
    for (const PlotFile& plot : report.Plots()) {
        EXPECT_FALSE(plot.empty) << plot.name;
        const std::string svg = Read(dir.Path() / "plots" / (plot.name + ".svg"));
        EXPECT_NE(svg.find("<svg"), std::string::npos) << plot.name;
        // Something is drawn: a line, a bar or a point.
        EXPECT_TRUE(svg.find("<polyline") != std::string::npos ||
                    svg.find("<circle") != std::string::npos ||
                    svg.find("<rect x") != std::string::npos)
            << plot.name;
        EXPECT_FALSE(Read(dir.Path() / "csv" / (plot.name + ".csv")).empty()) << plot.name;
        // The page must carry an element with the plot's name as its id.
        EXPECT_NE(html.find("id=\"" + plot.name + "\""), std::string::npos) << plot.name;
    }
    EXPECT_NE(html.find("no breach"), std::string::npos);
    EXPECT_FALSE(Read(dir.Path() / "csv" / "summary.csv").empty());

    // The fixture's regeneration takes 0.35 s too long, its level-ups and offline coins
    // follow the rules, and 8 figures in 400 deaths (2 %) are within chance of 1.5 %.
    std::map<std::string, bool> differs;
    for (const Check& c : report.Checks()) {
        differs[c.name] = c.differs;
    }
    // at() throws on an unknown name, so a renamed or dropped check fails the test instead of
    // passing unnoticed.
    EXPECT_TRUE(differs.at("Coin regeneration interval (s), no payout in between"));
    EXPECT_FALSE(differs.at("Experience to leave level 1"));
    EXPECT_FALSE(differs.at("Experience to leave level 2"));
    EXPECT_FALSE(differs.at("Figure drop chance of a dying monster"));
    EXPECT_FALSE(differs.at("Offline regeneration: one coin per 5 minutes away, up to the cap"));
}

TEST(SimReport, AnEmptyRunGivesEmptyPlotsNotACrash) {
    TempDir dir;
    // No columns, rows or events at all, so the report has to cope with every series missing.
    RunData broken;
    broken.seed = 9;
    broken.breach = "coin ledger does not balance";
    Report report({broken}, ReportInfo{1.0, "good", 1, 1.0, ""});
    std::string error;
    ASSERT_TRUE(report.Write(dir.Path(), error)) << error;
    EXPECT_EQ(report.Breaches(), 1);
    EXPECT_TRUE(report.Plots().front().empty);
    EXPECT_NE(Read(dir.Path() / "index.html").find("coin ledger does not balance"),
              std::string::npos);
}

TEST(SimStats, TextbookValues) {
    EXPECT_NEAR(ChiSquareTail(3.841, 1), 0.05, 1e-3);
    // 17 degrees of freedom belong to 18 categories, the size of the vectors tested at the end.
    EXPECT_NEAR(ChiSquareTail(27.587, 17), 0.05, 1e-3);
    EXPECT_NEAR(ChiSquareTail(40.790, 17), 0.001, 2e-4);
    // The Wilson interval is lopsided for small shares: around 0.015 it reaches about 0.006 down
    // but 0.010 up.
    const Interval w = WilsonInterval(15, 1000);
    EXPECT_NEAR(w.value, 0.015, 1e-12);
    EXPECT_NEAR(w.low, 0.0091, 2e-4);
    EXPECT_NEAR(w.high, 0.0246, 2e-4);
    // The input is unsorted on purpose. In order it is 1, 2, 3, 4, and the median lies halfway
    // between 2 and 3.
    EXPECT_DOUBLE_EQ(Quantile({4, 1, 3, 2}, 0.5), 2.5);
    EXPECT_DOUBLE_EQ(Quantile({5}, 0.9), 5.0);
    const Interval m = MeanInterval({1, 2, 3, 4, 5});
    EXPECT_DOUBLE_EQ(m.value, 3.0);
    // The squared deviations of 1 to 5 add up to 10; divided by n - 1 = 4 that is the 2.5 here.
    // The factor is the normal 95 % value, not Student's t, giving a half-width of about 1.386.
    EXPECT_NEAR(m.high - m.value, 1.959964 * std::sqrt(2.5 / 5.0), 1e-9);
    // Equal counts give a statistic of 0 and so a p of 1.
    EXPECT_GT(EqualFrequencies(std::vector<int64_t>(18, 10)).p, 0.999);
    std::vector<int64_t> skewed(18, 10);
    // The total becomes 230, about 12.8 expected per entry, and the statistic about 185, far
    // beyond the 40.790 that marks 0.001 above.
    skewed[0] = 60;
    EXPECT_LT(EqualFrequencies(skewed).p, 1e-6);
}

}  // namespace
