#include "scenes/RunSummary.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "definitions/PlayStats.h"

// A long game wins every prize many times; the summary must still show every prize and every
// line after them (the prize line was once cut off at a fixed buffer and swallowed the next).
TEST(RunSummary, EveryPrizeOfALongGameIsShownWrappedAndTheLinesAfterThemStay) {
    PlayStats& stats = PlayStats::Get();
    stats.Reset();
    for (int slot = 0; slot < PlayStats::kSlots; ++slot) {
        for (int k = 0; k < 12; ++k) {
            stats.Jackpot(slot);
        }
    }
    stats.BossMet(3, 1);
    stats.BossEnd(3, true);
    const std::string text = RunSummary::Text();
    stats.Reset();

    for (const char* prize : {"12x 10 coins", "12x 400 coins", "12x 50-coin shower",
                              "12x unlimited shots", "12x random figure"}) {
        EXPECT_NE(text.find(prize), std::string::npos) << prize << " missing from\n" << text;
    }
    std::istringstream lines(text);
    std::string line;
    bool sawJackpots = false, sawBosses = false, inPrizes = false;
    while (std::getline(lines, line)) {
        // Only the prize list wraps; the other lines' width depends on the counts in them.
        inPrizes = line.rfind("  jackpots", 0) == 0 || (inPrizes && line.rfind("   ", 0) == 0);
        if (inPrizes) {
            EXPECT_LE(line.size(), 96u) << line;
        }
        sawJackpots |= line.rfind("  jackpots  216: 12x 10 coins,", 0) == 0;
        sawBosses |= line == "  bosses    1 met, 1 beaten";
        if (line.rfind("   ", 0) == 0) {
            EXPECT_EQ(line.rfind("            ", 0), 0u)
                << "a continued line is indented: " << line;
        }
    }
    EXPECT_TRUE(sawJackpots) << text;
    EXPECT_TRUE(sawBosses) << text;
    EXPECT_EQ(text.back(), '\n');
}
