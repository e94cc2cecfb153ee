/*
 * Compares events recorded in simulation runs with the rules the game should follow. RunChecks
 * hands the same runs to five checks, which collect matching events, reduce them to a mean, a
 * share or an exact comparison, and return Check rows with expected and measured text, sample
 * count and verdict. Missing samples set differs, so a rule that was never exercised does not pass
 * unnoticed. The meaning of an event's a, b, x and y depends on its kind.
 */
#include "Checks.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "Stats.h"

namespace sim {

namespace {

// The number 18 is also written out in the texts of RouletteSlots, and 0.015 in FigureDrops;
// change them together.
constexpr int kSlots = 18;
constexpr double kFigureChance = 0.015;

// The format may use up to three conversions, all for doubles; values it does not use are ignored.
// Text beyond 399 characters is cut off.
std::string Fmt(const char* format, double a, double b = 0.0, double c = 0.0) {
    char text[400];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// For a refill event, x is the time the countdown took and y the time it should take.
Check RegenerationInterval(const std::vector<RunData>& runs) {
    Check c;
    c.name = "Coin regeneration interval (s), no payout in between";
    std::vector<double> took;
    double expected = 0.0;
    int skipped = 0;
    for (const RunData& run : runs) {
        std::vector<double> jackpots;
        for (const Event& e : run.events) {
            if (e.kind == "jackpot") {
                jackpots.push_back(e.time);
            }
        }
        for (const Event& e : run.events) {
            // Only whole countdowns: from a restart or the previous coin, the game running.
            if (e.kind != "refill" || e.x <= 0.0) {
                continue;
            }
            // The jackpot event's banners hold the countdown for some twenty seconds.
            bool held = false;
            for (double j : jackpots) {
                // The countdown ran from e.time - e.x to e.time, and the window adds 25 seconds at
                // both ends. A refill at 400 s that took 300 s is left out if a jackpot came
                // between 75 s and 425 s.
                held |= j > e.time - e.x - 25.0 && j < e.time + 25.0;
            }
            if (held) {
                ++skipped;
                continue;
            }
            // Collects the deviation, not the duration, so an exact countdown averages to zero.
            // The expected value is added back for display and comes from the last refill used.
            took.push_back(e.x - e.y);
            expected = e.y;
        }
    }
    const Interval m = MeanInterval(took);
    c.expected = Fmt("%.0f (countdown %.0f..0, then a coin)", expected, expected - 1.0);
    c.measured = Fmt("%.3f [%.3f, %.3f]", expected + m.value, expected + m.low, expected + m.high);
    c.samples = std::to_string(took.size()) + " intervals (" + std::to_string(skipped) +
                " around a jackpot left out)";
    c.differs = took.empty() || !m.Contains(0.0);
    if (took.empty()) {
        c.note = "no whole countdown was seen";
    } else if (c.differs) {
        // The countdown steps on the first frame later than one second after the frame of
        // the step before: on the runs' 1/60 s frames that is 61 frames a step.
        constexpr double kFrame = 1.0 / 60.0;
        // The small addition keeps 1 / kFrame from being rounded down to 59. For an expected 300 s
        // this gives 300 x 61 / 60 = 305 s.
        const double quantised = expected * (std::floor(1.0 / kFrame + 1e-9) + 1.0) * kFrame;
        c.note =
            Fmt("longer by %.3f s: each one-second step waits for the first frame after it "
                "is due and the next step counts from that frame (as the game defines the "
                "countdown); on 1/60 s frames that makes %.3f s",
                m.value, quantised);
    }
    return c;
}

std::vector<Check> RouletteSlots(const std::vector<RunData>& runs) {
    std::vector<int64_t> counts(kSlots, 0);
    for (const RunData& run : runs) {
        for (const Event& e : run.events) {
            // The slot number, 0 to 17, is in a; a jackpot with any other value is not counted.
            if (e.kind == "jackpot" && e.a >= 0 && e.a < kSlots) {
                ++counts[static_cast<size_t>(e.a)];
            }
        }
    }
    int64_t total = 0;
    for (int64_t n : counts) {
        total += n;
    }
    std::vector<Check> out;
    const ChiSquare chi = EqualFrequencies(counts);
    Check all;
    all.name = "Roulette: all 18 slots equally likely (chi-square)";
    all.expected = "1/18 = 0.0556 each";
    all.measured =
        Fmt("chi2 = %.2f, %.0f degrees of freedom, p = %.3f", chi.statistic, chi.dof, chi.p);
    all.samples = std::to_string(total) + " jackpots";
    // At this limit a perfectly even wheel is still flagged in about one of 100 evaluations.
    all.differs = total == 0 || chi.p < 0.01;
    if (total == 0) {
        all.note = "no jackpot was played";
    } else if (total < 5 * kSlots) {
        // The limit is 5 x 18 = 90 jackpots. It only adds a note and leaves the verdict alone.
        all.note = "fewer than 5 draws per slot: the test can only catch gross faults";
    }
    out.push_back(all);
    int outside = 0;
    for (int s = 0; s < kSlots; ++s) {
        const Interval w = WilsonInterval(counts[static_cast<size_t>(s)], total);
        outside += w.Contains(1.0 / kSlots) ? 0 : 1;
    }
    Check each;
    each.name = "Roulette: each slot's share (95 % Wilson intervals)";
    each.expected = "1/18 inside every interval (about one in 20 may miss by chance)";
    each.measured = std::to_string(outside) + " of 18 intervals miss 1/18";
    each.samples = all.samples;
    // With 95 % intervals about 18 x 0.05 = 0.9 misses are expected by chance, so up to three are
    // tolerated and the fourth is flagged.
    each.differs = total == 0 || outside > 3;
    out.push_back(each);
    return out;
}

Check FigureDrops(const std::vector<RunData>& runs) {
    int64_t deaths = 0;
    int64_t drops = 0;
    for (const RunData& run : runs) {
        for (const Event& e : run.events) {
            if (e.kind == "monster_die") {
                ++deaths;
                // The number of figures dropped at this death; the interval below treats the sum
                // as successes out of all deaths.
                drops += e.b;
            }
        }
    }
    const Interval w = WilsonInterval(drops, deaths);
    Check c;
    c.name = "Figure drop chance of a dying monster";
    c.expected = "0.015";
    c.measured = Fmt("%.4f [%.4f, %.4f]", w.value, w.low, w.high);
    c.samples = std::to_string(drops) + " figures of " + std::to_string(deaths) + " deaths";
    c.differs = deaths == 0 || !w.Contains(kFigureChance);
    return c;
}

std::vector<Check> ExperiencePerLevel(const std::vector<RunData>& runs) {
    std::map<int, std::vector<double>> gathered;  // by the level left
    std::map<int, double> threshold;              // as the game used it
    for (const RunData& run : runs) {
        for (const Event& e : run.events) {
            if (e.kind == "level_up") {
                // The event carries the level reached in a, hence the minus one: a = 5 is filed
                // under level 4. x is the experience gathered and y the threshold, of which the
                // last one seen is kept.
                gathered[e.a - 1].push_back(e.x);
                threshold[e.a - 1] = e.y;
            }
        }
    }
    std::vector<Check> out;
    // One line for all levels, then the first ten in detail.
    Check all;
    all.name = "Experience to leave each level: 30 + 10 x (level - 1)";
    all.expected = "the game's threshold equals the rule; a level-up only past it";
    int levels = 0;
    int levelUps = 0;
    std::string wrong;
    for (const auto& [level, values] : gathered) {
        ++levels;
        levelUps += static_cast<int>(values.size());
        // Both maps are filled for the same levels, so the lookup finds an entry. Differences up
        // to 0.001 are tolerated.
        bool bad = std::abs(threshold[level] - ExperienceNeeded(level)) > 1e-3;
        for (double v : values) {
            bad |= v <= ExperienceNeeded(level) - 1e-3;
        }
        // Levels come in ascending order, so the lowest level that breaks the rule is the one
        // reported.
        if (bad && wrong.empty()) {
            wrong = "level " + std::to_string(level) + ": threshold " +
                    Fmt("%.0f", threshold[level]) + ", rule " +
                    Fmt("%.0f", ExperienceNeeded(level));
        }
    }
    all.measured = wrong.empty() ? "as the rule at every level seen" : wrong;
    all.samples =
        std::to_string(levelUps) + " level-ups over " + std::to_string(levels) + " levels";
    all.differs = levels == 0 || !wrong.empty();
    out.push_back(all);
    for (const auto& [level, values] : gathered) {
        // The map is sorted, so nothing of interest follows. Level 0, if seen, gets a row as well.
        if (level > 10) {
            break;
        }
        const double need = ExperienceNeeded(level);
        const Interval m = MeanInterval(values);
        // Starts above any real value; a level in the map has at least one entry, so this never
        // reaches the report.
        double least = 1e300;
        for (double v : values) {
            least = std::min(least, v);
        }
        Check c;
        c.name = "Experience to leave level " + std::to_string(level);
        c.expected = level == 0 ? std::string("more than 1")
                                : Fmt("more than %.0f (30 + 10 x %.0f)", need, level - 1.0);
        c.measured = Fmt("gathered %.1f [%.1f, %.1f]", m.value, m.low, m.high) +
                     Fmt(", least %.1f, the game's threshold %.0f", least, threshold[level]);
        c.samples = std::to_string(values.size()) + " level-ups";
        // A level-up needs the gauge past full; a coin gives at most 30 + bonus points.
        c.differs = std::abs(threshold[level] - need) > 1e-3 || least <= need - 1e-3;
        c.note = c.differs ? "the threshold or a level-up below it" : "";
        out.push_back(c);
    }
    return out;
}

// The rule is not worked out here: a probe brings its expected count along, and the two whole
// numbers must match exactly. One mismatch is enough to flag the check, and the first is described
// in the note.
Check Offline(const std::vector<RunData>& runs) {
    int n = 0;
    int same = 0;
    std::string first;
    for (const RunData& run : runs) {
        for (const OfflineProbe& p : run.offline) {
            ++n;
            if (p.regenerated == p.expected) {
                ++same;
            } else if (first.empty()) {
                first = "seed " + std::to_string(run.seed) + ", " + Fmt("%.0f", p.minutes) +
                        " min away with " + std::to_string(p.coinsBefore) +
                        " coins: " + std::to_string(p.regenerated) + " regenerated, " +
                        std::to_string(p.expected) + " expected";
            }
        }
    }
    Check c;
    c.name = "Offline regeneration: one coin per 5 minutes away, up to the cap";
    c.expected = "min(floor(minutes / 5), cap - coins), none at or over the cap";
    c.measured = std::to_string(same) + " of " + std::to_string(n) + " probes exact";
    c.samples = std::to_string(n) + " restarts";
    c.differs = n == 0 || same != n;
    c.note = first;
    return c;
}

}  // namespace

// Level 1 needs 30, level 2 needs 40 and level 5 needs 30 + 10 x 4 = 70. Level 0 and below need 1.
double ExperienceNeeded(int level) {
    return level <= 0 ? 1.0 : 30.0 + 10.0 * (level - 1);
}

// The order of the calls is the order of the rows in the result.
std::vector<Check> RunChecks(const std::vector<RunData>& runs) {
    std::vector<Check> out;
    out.push_back(RegenerationInterval(runs));
    for (Check& c : RouletteSlots(runs)) {
        out.push_back(std::move(c));
    }
    out.push_back(FigureDrops(runs));
    for (Check& c : ExperiencePerLevel(runs)) {
        out.push_back(std::move(c));
    }
    out.push_back(Offline(runs));
    return out;
}

}  // namespace sim
