/*
 * Turns finished runs into the economy report. Construction does the computing: it takes over the
 * runs, gets the rule checks and builds every chart, each one as rendered SVG plus a CSV of its
 * numbers. Charts over time pass through one path, which samples a column per run, takes quantiles
 * across runs at each step and hands the resulting band to both the plot and the CSV; the bar
 * charts count events or difference cumulative columns instead. Write then only stores the
 * prepared charts and assembles the summary CSV and the HTML page, so the runs are not resampled
 * there. The text summary and the breach count are derived afresh from the stored runs on each
 * call.
 */
#include "Report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>

#include "Stats.h"
#include "SvgPlot.h"

namespace sim {

namespace fs = std::filesystem;

namespace {

// The position is the coin type number: entry k labels the column "won_type" followed by k. The
// chart walks types 0 to 9, so the order and the count of ten must stay in step with that loop.
const char* const kCoinTypes[] = {"normal", "2 coins", "5 coins", "10 xp", "30 xp",
                                  "wall",   "big",     "shower",  "ice",   "Q"};
// Indexed by the item number that item events carry in their field a. The item chart holds eight
// counters, one for each name here.
const char* const kItems[] = {"ice",         "wall",  "unlimited",     "multi shot",
                              "double shot", "lucky", "random figure", "double coin"};
// One label for each of the eighteen roulette slots, in slot order: a jackpot event with a = 7 is
// counted under "shower 20". Reordering the labels would silently move shares to other prizes.
const char* const kSlots[] = {"10 coins",  "20 coins",    "50 coins",     "100 coins",  "200 coins",
                              "300 coins", "400 coins",   "shower 20",    "shower 30",  "shower 40",
                              "shower 50", "wall",        "double shot",  "multi shot", "ice",
                              "unlimited", "double coin", "random figure"};

// The format must consume exactly one double, and the result is limited to 63 characters. With
// "%g", 0.5 stays 0.5, while 1234567 becomes 1.23457e+06.
std::string Fmt(const char* format, double v) {
    char text[64];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// Median and 10-90 % band of one column across the runs, sampled each `step` seconds.
struct Band {
    // The first four vectors have the same length, one entry per step, with t in hours. The rows
    // of perRun may be shorter, because a run can end before the longest one.
    std::vector<double> t, median, low, high;
    std::vector<std::vector<double>> perRun;
};

// Entry i of each returned column is taken to lie at i * step seconds, so the callback has to
// sample with the same step that is passed here. With a step of 60, entry 30 lands at 0.5 hours.
// If no run has rows, the band comes back empty.
Band BandOf(const std::vector<RunData>& runs, double until, double step,
            const std::function<std::vector<double>(const RunData&)>& column) {
    Band b;
    for (const RunData& run : runs) {
        // Runs without rows are left out before the callback sees them. Positions in perRun
        // therefore count only runs with data and need not equal positions in the list of runs.
        if (!run.rows.empty()) {
            b.perRun.push_back(column(run));
        }
    }
    size_t n = 0;
    for (const auto& r : b.perRun) {
        n = std::max(n, r.size());
    }
    // Quantiles at each step use just the runs that still have a value there. With runs of 3 and 5
    // samples, entries 3 and 4 rest on the longer run alone, and the band closes up to its line.
    // The vector at is never empty, since n is the longest length.
    for (size_t i = 0; i < n; ++i) {
        std::vector<double> at;
        for (const auto& r : b.perRun) {
            if (i < r.size()) {
                at.push_back(r[i]);
            }
        }
        b.t.push_back(static_cast<double>(i) * step / 3600.0);
        b.median.push_back(Quantile(at, 0.5));
        b.low.push_back(Quantile(at, 0.1));
        b.high.push_back(Quantile(at, 0.9));
    }
    (void)until;
    return b;
}

// Writes one line per step: hours, median, 10 % and 90 % quantile, then each run's own value. The
// runN headings number the entries of perRun from 1; they are not seeds.
std::string BandCsv(const Band& b, const std::string& what) {
    std::string csv = "hours," + what + "_median," + what + "_p10," + what + "_p90";
    for (size_t r = 0; r < b.perRun.size(); ++r) {
        csv += ",run";
        csv += std::to_string(r + 1);
    }
    csv += "\n";
    for (size_t i = 0; i < b.t.size(); ++i) {
        csv += Fmt("%.4f", b.t[i]) + "," + Fmt("%g", b.median[i]) + "," + Fmt("%g", b.low[i]) +
               "," + Fmt("%g", b.high[i]);
        for (const auto& r : b.perRun) {
            csv += ",";
            // A run that has already ended gets an empty cell, which keeps the columns aligned and
            // stays distinct from a measured 0.
            csv += (i < r.size() ? Fmt("%g", r[i]) : std::string());
        }
        csv += "\n";
    }
    return csv;
}

SvgPlot::Series BandSeries(const Band& b, const std::string& name) {
    return {name, b.t, b.median, b.low, b.high};
}

// One line per category and one column per group. The category is quoted, and a group with fewer
// values than there are categories is filled up with 0.
std::string BarsCsv(const std::vector<std::string>& categories,
                    const std::vector<SvgPlot::BarGroup>& groups) {
    std::string csv = "category";
    for (const auto& g : groups) {
        csv += ",";
        csv += g.name;
    }
    csv += "\n";
    for (size_t c = 0; c < categories.size(); ++c) {
        csv += "\"" + categories[c] + "\"";
        for (const auto& g : groups) {
            csv += ",";
            csv += Fmt("%g", c < g.values.size() ? g.values[c] : 0.0);
        }
        csv += "\n";
    }
    return csv;
}

// Game time the run really covered, from the first column of its last row, which is in seconds:
// 5400 gives 1.5. A run without rows counts as 0, so callers test for that before dividing by it.
double Hours(const RunData& run) {
    return run.rows.empty() ? 0.0 : run.rows.back()[0] / 3600.0;
}

}  // namespace

// The checks must read m_runs, as the parameter has been moved from by then. The plots come last
// and depend on both m_runs and m_info being set.
Report::Report(std::vector<RunData> runs, ReportInfo info)
    : m_runs(std::move(runs)), m_info(std::move(info)) {
    m_checks = RunChecks(m_runs);
    buildPlots();
}

// Renders at once, so lines, bars and reference marks must be on the plot before this call. Both
// lists grow together and keep the same order: m_built holds the full content for Write, m_plots
// just the name and the empty flag for callers.
void Report::add(const std::string& name, const std::string& title, const SvgPlot& plot,
                 std::string csv) {
    Plot p;
    p.name = name;
    p.title = title;
    p.svg = plot.Render();
    p.csv = std::move(csv);
    p.empty = plot.Empty();
    m_plots.push_back({name, p.empty});
    m_built.push_back(std::move(p));
}

// Each block below is independent and ends by calling add, so the order of the blocks is the order
// of the figures on the page.
void Report::buildPlots() {
    const double until = m_info.hours * 3600.0;
    const double minute = 60.0;

    {  // coins held
        const Band b = BandOf(m_runs, until, minute,
                              [&](const RunData& r) { return r.Sampled("coins", minute, until); });
        SvgPlot plot("Coins held", "game hours", "coins");
        plot.AddLine(BandSeries(b, "median, 10-90 % band"));
        add("coins_held", "Coins held over time (median and 10-90 % band across seeds)", plot,
            BandCsv(b, "coins"));
    }
    {  // coins won per hour by coin type
        // Rounds a partial last hour up, so 2.5 hours give three groups. The small subtraction
        // keeps a value such as 2.0000000001 from opening a third group, and there is at least one
        // group even for 0 hours.
        const int hours = std::max(1, static_cast<int>(std::ceil(m_info.hours - 1e-9)));
        std::vector<std::string> categories(std::begin(kCoinTypes), std::end(kCoinTypes));
        categories.push_back("regenerated");
        categories.push_back("jackpot gifts");
        std::vector<SvgPlot::BarGroup> groups;
        for (int h = 0; h < hours; ++h) {
            SvgPlot::BarGroup g{"hour " + std::to_string(h + 1), {}};
            std::vector<std::string> columns;
            for (int k = 0; k < 10; ++k) {
                columns.push_back("won_type" + std::to_string(k));
            }
            // These two follow the ten coin types in the same order as the two categories appended
            // above; values and labels are matched by position only.
            columns.push_back("regenerated");
            columns.push_back("gifts");
            for (const std::string& col : columns) {
                // Over the part of the hour each run played.
                double sum = 0.0;
                int n = 0;
                for (const RunData& r : m_runs) {
                    const double t0 = h * 3600.0;
                    // The columns are running totals, so an hour's gain is the difference between
                    // its two ends, scaled to a full hour. A run ending at 9000 s covers half of
                    // its third hour (7200 to 9000 s), and 30 coins won there count as 60 per
                    // hour. A run that never reached the hour is skipped and does not pull the
                    // mean down. The mean gives each remaining run equal weight, however much of
                    // the hour it played.
                    const double t1 = std::min((h + 1) * 3600.0, r.EndTime());
                    if (t1 > t0) {
                        sum += (r.ValueAt(col, t1) - r.ValueAt(col, t0)) / ((t1 - t0) / 3600.0);
                        ++n;
                    }
                }
                g.values.push_back(n > 0 ? sum / n : 0.0);
            }
            groups.push_back(std::move(g));
        }
        SvgPlot plot("Coins won per hour, by coin type (mean over seeds)", "", "coins per hour");
        plot.SetBars(categories, groups, false);
        add("coins_won_by_type", "Coins won per hour by coin type", plot,
            BarsCsv(categories, groups));
    }
    {  // shots per coin won, in ten-minute windows
        const double window = 600.0;
        const Band b = BandOf(m_runs, until, window, [&](const RunData& r) {
            const auto shots = r.Sampled("shots", window, until);
            const auto paid = r.Sampled("paid", window, until);
            const auto regen = r.Sampled("regenerated", window, until);
            const auto gifts = r.Sampled("gifts", window, until);
            std::vector<double> out;
            // Starts at 1 because each value compares two neighbouring samples, so the result is
            // one entry shorter than the samples. If shots go from 100 to 160 while 50 coins come
            // in, the value is 60 / 50 = 1.2. A window without winnings yields 0 to avoid dividing
            // by zero, so 0 on the chart does not mean cheap coins.
            for (size_t i = 1; i < shots.size(); ++i) {
                const double won =
                    (paid[i] - paid[i - 1]) + (regen[i] - regen[i - 1]) + (gifts[i] - gifts[i - 1]);
                out.push_back(won > 0.0 ? (shots[i] - shots[i - 1]) / won : 0.0);
            }
            return out;
        });
        // BandOf puts entry 0 at time 0, but that entry describes the window from 0 to 600 s. The
        // shift moves it to 0.1667 hours. The CSV is made from the shifted copy too, so both show
        // the same times.
        Band shifted = b;
        for (double& t : shifted.t) {
            t += window / 3600.0;  // each window is shown at its end
        }
        SvgPlot plot("Shots per coin won (ten-minute windows)", "game hours", "shots per coin won");
        plot.AddLine(BandSeries(shifted, "median, 10-90 % band"));
        plot.AddReference(1.0, "break-even");
        add("shots_per_coin", "Shots per coin won", plot, BandCsv(shifted, "shots_per_coin"));
    }
    {  // jackpots: intervals and prizes
        std::vector<double> intervals;
        std::vector<int64_t> slots(18, 0);
        for (const RunData& r : m_runs) {
            // A negative value means that this run has had no jackpot yet. It is set again for
            // each run, so the gap between the last jackpot of one seed and the first of the next
            // is never counted.
            double last = -1.0;
            for (const Event& e : r.events) {
                if (e.kind != "jackpot") {
                    continue;
                }
                if (last >= 0.0) {
                    intervals.push_back((e.time - last) / 60.0);
                }
                last = e.time;
                // Only the prize count needs a valid slot number. A jackpot with a slot outside 0
                // to 17 has already taken part in the intervals above.
                if (e.a >= 0 && e.a < 18) {
                    ++slots[static_cast<size_t>(e.a)];
                }
            }
        }
        const double widest =
            intervals.empty() ? 10.0 : *std::max_element(intervals.begin(), intervals.end());
        // About a dozen bins of a round width.
        double bin = 60.0;
        // Picks the first width that covers the longest interval in twelve steps or fewer. A
        // longest interval of 37 minutes needs at least 3.08, so the width is 5 and the bars run
        // from 0-5 to 35-40. Without intervals the assumed 10 minutes give a width of 1 and bars
        // of height 0. Above 720 minutes the width stays 60 and the number of bars grows.
        for (double w : {0.1, 0.2, 0.25, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 60.0}) {
            if (w >= widest / 12.0) {
                bin = w;
                break;
            }
        }
        std::vector<std::string> bins;
        SvgPlot::BarGroup counts{"jackpots", {}};
        // The bins include their lower edge but not their upper one, hence the <= in the loop:
        // with a longest interval of exactly 10 and a width of 1, that value needs the extra bin
        // 10-11.
        for (double lo = 0.0; lo <= widest; lo += bin) {
            bins.push_back(Fmt("%g", lo) + "-" + Fmt("%g", lo + bin) + " min");
            counts.values.push_back(static_cast<double>(
                std::count_if(intervals.begin(), intervals.end(),
                              [&](double v) { return v >= lo && v < lo + bin; })));
        }
        SvgPlot plot("Minutes between two jackpots", "", "jackpots");
        plot.SetBars(bins, {counts}, false);
        add("jackpot_interval", "Jackpot interval", plot, BarsCsv(bins, {counts}));

        // The shares are taken of the jackpots with a valid slot, not of all jackpot events, so
        // that the slots add up to the whole.
        int64_t total = 0;
        for (int64_t n : slots) {
            total += n;
        }
        std::vector<std::string> names(std::begin(kSlots), std::end(kSlots));
        SvgPlot::BarGroup share{"share of jackpots", {}};
        SvgPlot::BarGroup low{"95 % low", {}};
        SvgPlot::BarGroup high{"95 % high", {}};
        for (int64_t n : slots) {
            const Interval w = WilsonInterval(n, total);
            share.values.push_back(w.value);
            low.values.push_back(w.low);
            high.values.push_back(w.high);
        }
        SvgPlot prizes("Jackpot prizes: share of each roulette slot", "", "share");
        // The chart shows only the shares against the line at 1/18. The interval bounds go to the
        // CSV alone.
        prizes.SetBars(names, {share}, false);
        prizes.AddReference(1.0 / 18.0, "expected 1/18");
        add("jackpot_prizes", "Jackpot prize distribution", prizes,
            BarsCsv(names, {share, low, high}));
    }
    {  // level
        const Band b = BandOf(m_runs, until, minute,
                              [&](const RunData& r) { return r.Sampled("level", minute, until); });
        SvgPlot plot("Level", "game hours", "level");
        plot.AddLine(BandSeries(b, "median, 10-90 % band"));
        add("level", "Level over time", plot, BandCsv(b, "level"));
    }
    {                                                      // boss outcomes per level
        std::map<int, std::pair<double, double>> byLevel;  // beaten, escaped
        for (const RunData& r : m_runs) {
            for (const Event& e : r.events) {
                // For this kind of event, a is the level and a non-zero b means the boss was
                // beaten.
                if (e.kind == "boss_end") {
                    (e.b ? byLevel[e.a].first : byLevel[e.a].second) += 1.0;
                }
            }
        }
        // Long runs reach hundreds of levels: then the levels go into ranges of equal width.
        const int highest = byLevel.empty() ? 0 : byLevel.rbegin()->first;
        // Rounds highest / 20 up, which limits the chart to about twenty bars. With a highest
        // level of 95 the width is 114 / 20 = 5; level 95 falls into bin 94 / 5 = 18, labelled
        // 91-95. Up to level 20 the width is 1 and each level keeps its own bar.
        const int width = std::max(1, (highest + 19) / 20);
        std::map<int, std::pair<double, double>> binned;
        for (const auto& [level, outcome] : byLevel) {
            auto& bin = binned[(level - 1) / width];
            bin.first += outcome.first;
            bin.second += outcome.second;
        }
        std::vector<std::string> levels;
        SvgPlot::BarGroup beaten{"beaten", {}};
        SvgPlot::BarGroup escaped{"escaped", {}};
        // The map holds only ranges in which a boss fight ended, in rising order. Ranges without
        // one get no bar, so neighbouring bars need not be neighbouring levels.
        for (const auto& [bin, outcome] : binned) {
            const int lo = bin * width + 1;
            const int hi = lo + width - 1;
            levels.push_back(width == 1 ? "level " + std::to_string(lo)
                                        : std::to_string(lo) + "-" + std::to_string(hi));
            beaten.values.push_back(outcome.first);
            escaped.values.push_back(outcome.second);
        }
        SvgPlot plot("Boss outcomes by the level they came at (all seeds)",
                     width == 1 ? "" : "levels", "bosses");
        plot.SetBars(levels, {beaten, escaped}, true);
        add("boss_outcomes", "Boss outcomes per level", plot, BarsCsv(levels, {beaten, escaped}));
    }
    {  // figures
        // Ordinary and boss figures are separate columns, so they are added per run and per sample
        // before the quantiles are taken. Adding the two medians afterwards would generally give a
        // different number.
        const Band all = BandOf(m_runs, until, minute, [&](const RunData& r) {
            auto a = r.Sampled("figures", minute, until);
            const auto b = r.Sampled("boss_figures", minute, until);
            for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
                a[i] += b[i];
            }
            return a;
        });
        const Band boss = BandOf(m_runs, until, minute, [&](const RunData& r) {
            return r.Sampled("boss_figures", minute, until);
        });
        SvgPlot plot("Figures collected", "game hours", "figures");
        plot.AddLine(BandSeries(all, "all figures (median, band)"));
        plot.AddLine(BandSeries(boss, "boss figures (median, band)"));
        add("figures", "Figures collected over time", plot, BandCsv(all, "figures"));
    }
    {  // items bought and used, per game hour
        // The rates are pooled: all events of all runs divided by all hours played. Runs of 1 and
        // 3 hours with 8 uses in total give 2 per hour, so longer runs weigh more here than in the
        // hourly coin chart.
        double hours = 0.0;
        for (const RunData& r : m_runs) {
            hours += Hours(r);
        }
        SvgPlot::BarGroup used{"used", std::vector<double>(8, 0.0)};
        SvgPlot::BarGroup bought{"bought", std::vector<double>(8, 0.0)};
        for (const RunData& r : m_runs) {
            for (const Event& e : r.events) {
                // The test comes before the kind is known because a is used as an index in both
                // branches below. Other kinds of event may pass it and are then ignored.
                if (e.a < 0 || e.a >= 8) {
                    continue;
                }
                if (e.kind == "item_used") {
                    used.values[static_cast<size_t>(e.a)] += 1.0;
                } else if (e.kind == "item_bought") {
                    // A purchase event carries its quantity in b, whereas a use counts as one.
                    bought.values[static_cast<size_t>(e.a)] += e.b;
                }
            }
        }
        for (auto& v : used.values) {
            v = hours > 0.0 ? v / hours : 0.0;
        }
        for (auto& v : bought.values) {
            v = hours > 0.0 ? v / hours : 0.0;
        }
        std::vector<std::string> names(std::begin(kItems), std::end(kItems));
        SvgPlot plot("Items bought and used per game hour (all seeds)", "", "items per hour");
        plot.SetBars(names, {used, bought}, false);
        add("items", "Items bought and used", plot, BarsCsv(names, {used, bought}));
    }
    {  // offline regeneration
        SvgPlot::Series measured{"regenerated (measured)", {}, {}, {}, {}};
        SvgPlot::Series expected{"expected by the rule", {}, {}, {}, {}};
        std::string csv = "seed,minutes_away,coins_before,regenerated,expected\n";
        for (const RunData& r : m_runs) {
            // Each probe adds one point to both series at the same x, which lets the measured and
            // expected values be compared directly. The plot uses hours away, the CSV keeps the
            // minutes.
            for (const OfflineProbe& p : r.offline) {
                measured.x.push_back(p.minutes / 60.0);
                measured.y.push_back(p.regenerated);
                expected.x.push_back(p.minutes / 60.0);
                expected.y.push_back(p.expected);
                csv += std::to_string(r.seed) + "," + Fmt("%g", p.minutes) + "," +
                       std::to_string(p.coinsBefore) + "," + std::to_string(p.regenerated) + "," +
                       std::to_string(p.expected) + "\n";
            }
        }
        SvgPlot plot("Offline regeneration after the run, by time away", "hours away",
                     "coins regenerated");
        plot.AddPoints(expected);
        plot.AddPoints(measured);
        add("offline_regeneration", "Offline regeneration", plot, csv);
    }
}

// Counts runs, not single breaches: a run adds at most 1, when its breach text is not empty.
int Report::Breaches() const {
    int n = 0;
    for (const RunData& r : m_runs) {
        n += r.breach.empty() ? 0 : 1;
    }
    return n;
}

std::string Report::SummaryText() const {
    std::string out =
        "seed   coins start->end    won  shots   hits level jackpots bosses met/beaten figures "
        "items used/bought wall s  CPU s/h  breach\n";
    for (const RunData& r : m_runs) {
        // The winnings are everything that came in without being bought: coins paid out,
        // regenerated and given as gifts. The CSV summary and the HTML table use the same sum, so
        // a change here belongs in all three.
        const double won = r.Last("paid") + r.Last("regenerated") + r.Last("gifts");
        char line[320];
        // The values are matched to the format by position and type, so both must change together.
        // The cast makes the seed fit %llu on every platform, and a run without game time shows 0
        // CPU seconds per hour instead of dividing by zero.
        std::snprintf(line, sizeof line,
                      "%-6llu %6.0f -> %-8.0f %6.0f %6.0f %6.0f %5.0f %8.0f %8.0f/%-8.0f %7.0f "
                      "%8.0f/%-8.0f %6.0f %7.1f  %s\n",
                      static_cast<unsigned long long>(r.seed), r.First("coins"), r.Last("coins"),
                      won, r.Last("shots"), r.Last("hits"), r.Last("level"), r.Last("jackpots"),
                      r.Last("bosses_met"), r.Last("bosses_beaten"),
                      r.Last("figures") + r.Last("boss_figures"), r.Last("items_used"),
                      r.Last("items_bought"), r.wallSeconds,
                      Hours(r) > 0.0 ? r.cpuSeconds / Hours(r) : 0.0,
                      r.breach.empty() ? "none" : r.breach.c_str());
        out += line;
    }
    return out;
}

// Writes charts first, then the summary, and index.html last, so the files the page links to are
// in place when it appears. The first failure ends the work and leaves its message in error; files
// written up to then remain.
bool Report::Write(const fs::path& out, std::string& error) {
    std::error_code ec;
    fs::create_directories(out / "plots", ec);
    fs::create_directories(out / "csv", ec);
    if (ec) {
        error = "cannot make " + (out / "plots").string() + ": " + ec.message();
        return false;
    }
    // Replaces an existing file of the same name, so writing into the same folder again updates
    // the report.
    auto write = [&](const fs::path& file, const std::string& text) {
        std::ofstream f(file, std::ios::trunc);
        f << text;
        if (!f) {
            error = "cannot write " + file.string();
            return false;
        }
        return true;
    };
    // The plot name serves as the file name here and, unescaped, as the figure id and link on the
    // page. A new name has to suit all of these and be unique, or one chart would overwrite
    // another.
    for (const Plot& p : m_built) {
        if (!write(out / "plots" / (p.name + ".svg"), p.svg) ||
            !write(out / "csv" / (p.name + ".csv"), p.csv)) {
            return false;
        }
    }
    // The summary as CSV too.
    std::string summary =
        "seed,coins_start,coins_end,won,paid,regenerated,gifts,spent_on_shots,hits,boss_hits,level,"
        "jackpots,bosses_met,bosses_beaten,figures,boss_figures,items_used,items_bought,"
        "coins_bought,rss_kb_end,wall_seconds,cpu_seconds,exit_code,breach\n";
    for (const RunData& r : m_runs) {
        const double won = r.Last("paid") + r.Last("regenerated") + r.Last("gifts");
        std::string row = std::to_string(r.seed);
        // The order must follow the header line above exactly, since nothing but position ties a
        // value to its column. The seed comes before this list, and the exit code and the quoted
        // breach text come after it.
        for (double v : {r.First("coins"),        r.Last("coins"),        won,
                         r.Last("paid"),          r.Last("regenerated"),  r.Last("gifts"),
                         r.Last("shots"),         r.Last("hits"),         r.Last("boss_hits"),
                         r.Last("level"),         r.Last("jackpots"),     r.Last("bosses_met"),
                         r.Last("bosses_beaten"), r.Last("figures"),      r.Last("boss_figures"),
                         r.Last("items_used"),    r.Last("items_bought"), r.Last("coins_bought"),
                         r.Last("rss_kb"),        r.wallSeconds,          r.cpuSeconds}) {
            row += ",";
            row += Fmt("%g", v);
        }
        row += ",";
        row += std::to_string(r.exitCode) + ",\"" + r.breach + "\"\n";
        summary += row;
    }
    if (!write(out / "csv" / "summary.csv", summary)) {
        return false;
    }

    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">\n"
        "<title>Pusher economy report</title>\n<style>body{font-family:sans-serif;margin:24px;"
        "max-width:1100px}table{border-collapse:collapse;margin:8px 0 20px}td,th{border:1px solid "
        "#bbb;padding:3px 7px;font-size:13px;text-align:right}th{background:#eee}td.l{text-align:"
        "left}.bad{background:#fdd}.ok{background:#dfd}figure{margin:18px 0}</style></head>"
        "<body>\n<h1>Pusher economy report</h1>\n";
    // Text from outside, such as the bot name and the machine description, passes through Escape
    // so that characters like < cannot break the markup. Numbers are inserted directly.
    html += "<p>";
    html += std::to_string(m_runs.size()) + " seeds &times; " + Fmt("%g", m_info.hours) +
            " game hours, bot <b>" + Escape(m_info.bot) + "</b>, " + std::to_string(m_info.jobs) +
            " runs at a time; " + Fmt("%.0f", m_info.wallSeconds) + " s of wall time. " +
            Escape(m_info.machine) + "</p>\n";
    int breaches = 0;
    for (const RunData& r : m_runs) {
        breaches += r.breach.empty() ? 0 : 1;
    }
    html += std::string("<p>Invariants (checked every game second): ") +
            (breaches == 0
                 ? "<b>no breach</b> in any run."
                 : "<b>" + std::to_string(breaches) + " run(s) breached</b>; see the table.") +
            "</p>\n";
    html +=
        "<h2>Runs</h2>\n<table><tr><th>seed</th><th>coins start</th><th>coins end</th>"
        "<th>won</th><th>spent on shots</th><th>hits</th><th>hit rate</th><th>level</th>"
        "<th>jackpots</th><th>bosses met</th><th>bosses beaten</th><th>figures</th>"
        "<th>items used</th><th>items bought</th><th>memory at end (MB)</th><th>wall s</th>"
        "<th>CPU s per game hour</th>"
        "<th>breach</th></tr>\n";
    for (const RunData& r : m_runs) {
        const double won = r.Last("paid") + r.Last("regenerated") + r.Last("gifts");
        const double shots = r.Last("shots");
        html += "<tr><td>";
        html += std::to_string(r.seed) + "</td>";
        for (double v : {r.First("coins"), r.Last("coins"), won, shots, r.Last("hits")}) {
            html += "<td>";
            html += Fmt("%.0f", v) + "</td>";
        }
        html += "<td>";
        // Share of shots that hit: 45 hits from 60 shots show as 75 %. A run without shots shows 0
        // %.
        html += Fmt("%.0f %%", shots > 0 ? 100.0 * r.Last("hits") / shots : 0.0) + "</td>";
        for (double v : {r.Last("level"), r.Last("jackpots"), r.Last("bosses_met")}) {
            html += "<td>";
            html += Fmt("%.0f", v) + "</td>";
        }
        // The cell is marked as bad when the run beat no boss at all; a single win is enough for
        // ok.
        html += std::string("<td class=\"") + (r.Last("bosses_beaten") > 0 ? "ok" : "bad") + "\">" +
                Fmt("%.0f", r.Last("bosses_beaten")) + "</td>";
        for (double v : {r.Last("figures") + r.Last("boss_figures"), r.Last("items_used"),
                         r.Last("items_bought")}) {
            html += "<td>";
            html += Fmt("%.0f", v) + "</td>";
        }
        html += "<td>" + Fmt("%.1f", r.Last("rss_kb") / 1024.0) + "</td><td>" +
                Fmt("%.0f", r.wallSeconds) + "</td><td>" +
                Fmt("%.1f", Hours(r) > 0.0 ? r.cpuSeconds / Hours(r) : 0.0) + "</td>";
        html += std::string("<td class=\"l ") + (r.breach.empty() ? "ok" : "bad") + "\">" +
                (r.breach.empty() ? "none" : Escape(r.breach)) + "</td></tr>\n";
    }
    html +=
        "</table>\n<p>Raw series: <code>runs/seed&lt;N&gt;/trace.csv</code> (one row per game "
        "second) and <code>trace.csv.events.csv</code>; this table as "
        "<a href=\"csv/summary.csv\">csv/summary.csv</a>.</p>\n";
    html +=
        "<h2>Measured against the game's rules</h2>\n<table><tr><th>check</th><th>expected</th>"
        "<th>measured (95 % interval)</th><th>samples</th><th>verdict</th><th>note</th></tr>\n";
    // In the verdict cell each string first closes the class attribute and then supplies the
    // visible word, so the colour and the text come from the same test.
    for (const Check& c : m_checks) {
        html += "<tr><td class=\"l\">" + Escape(c.name) + "</td><td class=\"l\">" +
                Escape(c.expected) + "</td><td class=\"l\">" + Escape(c.measured) +
                "</td><td class=\"l\">" + Escape(c.samples) + "</td><td class=\"" +
                (c.differs ? "bad\">differs" : "ok\">matches") + "</td><td class=\"l\">" +
                Escape(c.note) + "</td></tr>\n";
    }
    html += "</table>\n<h2>Plots</h2>\n";
    // The SVG is placed in the page as markup and so must not be escaped. The page shows its
    // charts without loading the plots folder, which serves only the links.
    for (const Plot& p : m_built) {
        html += "<figure id=\"" + p.name + "\"><figcaption><b>" + Escape(p.title) +
                "</b> &mdash; <a href=\"plots/" + p.name + ".svg\">svg</a>, <a href=\"csv/" +
                p.name + ".csv\">csv</a>" + (p.empty ? " (no data)" : "") + "</figcaption>\n" +
                p.svg + "</figure>\n";
    }
    html += "</body></html>\n";
    return write(out / "index.html", html);
}

}  // namespace sim
