/*
 * Records a run as text and stops it when the field breaks a rule. The first frame with an engine
 * installs the run summary and, if a trace path is configured, opens two files: a series of rows
 * and a list of events. After that, EndOfFrame writes about once per game second the gathered
 * events, then a row drawn from the profile, CoinLedger and PlayStats, and then checks the
 * invariants. A breach writes a JSON dump and ends the process; a normal end goes through
 * Shutdown, which adds a last row.
 */
#include "scenes/SimProbe.h"

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <numeric>

#include "definitions/PlayStats.h"
#include "field/DropCoinScript.h"
#include "field/GameManager.h"
#include "platform/app/Engine.h"
#include "platform/time/Time.h"
#include "profile/UserInfo.h"
#include "scenes/CoinLedger.h"
#include "scenes/FieldDump.h"
#include "scenes/RunSummary.h"

namespace {

// After the coin ledger (900), so that a row sees this frame's account.
ENGINE_REGISTER_SYSTEM(SimProbe, 910);

const char* EventName(PlayStats::EventKind kind) {
    switch (kind) {
        case PlayStats::EventKind::Jackpot:
            return "jackpot";
        case PlayStats::EventKind::BossMet:
            return "boss_met";
        case PlayStats::EventKind::BossEnd:
            return "boss_end";
        case PlayStats::EventKind::LevelUp:
            return "level_up";
        case PlayStats::EventKind::Refill:
            return "refill";
        case PlayStats::EventKind::MonsterDie:
            return "monster_die";
        case PlayStats::EventKind::FigureGot:
            return "figure_got";
        case PlayStats::EventKind::ItemUsed:
            return "item_used";
        case PlayStats::EventKind::ItemBought:
            return "item_bought";
    }
    return "unknown";
}

template <class Array>
long long Sum(const Array& a) {
    // The 64-bit start value makes accumulate add in 64 bits; a plain 0 would add in int, whatever
    // the element type.
    return static_cast<long long>(std::accumulate(a.begin(), a.end(), int64_t{0}));
}

}  // namespace

SimProbe::SimProbe() {
    PlayStats::Get().Reset();
    // Events are kept only once Open succeeds, so a run without a trace does not gather events
    // that nobody here drains.
    PlayStats::Get().KeepEvents(false);
}

void SimProbe::EndOfFrame() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) {
        return;
    }
    if (!m_installed) {
        // Set before Open, so a path that cannot be written is tried and reported once, not in
        // every frame.
        m_installed = true;
        engine->SetRunSummary([] { return RunSummary::Text(); });
        m_path = engine->Config().trace.string();
        if (!m_path.empty()) {
            Open();
        }
    }
    if (!m_open || !UserInfo::Manager) {
        return;
    }
    const double now = engine::Time::GameTime();
    // The small tolerance absorbs rounding in the game time: with 5 due, 4.9999999995 already
    // counts as 5.
    if (now + 1e-9 < m_nextSecond) {
        return;
    }
    // Whole seconds plus one: 7.4 makes 8 the next due time, so seconds skipped by a long frame
    // get no rows afterwards. The same tolerance is needed here, or 4.9999999995 would give 5
    // again and a second row.
    m_nextSecond = static_cast<double>(static_cast<int64_t>(now + 1e-9)) + 1.0;
    WriteEvents();
    m_series << SeriesRow(now) << '\n';
    // Checked after the row is written, so the series already holds the state that broke the rule.
    // Without an open trace this point is not reached.
    if (auto breach = m_invariants.Check()) {
        Breach(*breach);
    }
}

void SimProbe::Shutdown() {
    if (m_open) {
        WriteEvents();
        // Written whether or not a second is due. The time is printed without decimals, so ending
        // at 12.3 gives a row marked 12, possibly the second with that mark.
        m_series << SeriesRow(engine::Time::GameTime()) << '\n';
        m_series.flush();
        m_events.flush();
    }
}

void SimProbe::Open() {
    m_series.open(m_path, std::ios::trunc);
    // The suffix is added to the full name: "run.csv" gives "run.csv.events.csv".
    m_events.open(m_path + ".events.csv", std::ios::trunc);
    // If either file fails, m_open stays false and the run goes on without rows or invariant
    // checks.
    if (!m_series || !m_events) {
        std::fprintf(stderr, "pusher: --trace %s cannot be written; no trace\n", m_path.c_str());
        return;
    }
    m_open = true;
    PlayStats::Get().KeepEvents(true);
    m_series << SeriesHeader() << '\n';
    m_events << "t,event,a,b,x,y\n";
}

void SimProbe::WriteEvents() {
    for (const PlayStats::Event& e : PlayStats::Get().Drain()) {
        char line[160];
        std::snprintf(line, sizeof line, "%.3f,%s,%d,%d,%.4f,%.4f\n", e.time, EventName(e.kind),
                      e.a, e.b, static_cast<double>(e.x), static_cast<double>(e.y));
        m_events << line;
    }
}

// The 26 fixed names must keep the order of the values in SeriesRow, followed by one column per
// coin type.
std::string SimProbe::SeriesHeader() {
    std::string h =
        "t,coins,level,exp,jackpot_gauge,crystals,figures,boss_figures,items_owned,shots,hits,"
        "boss_hits,paid,regenerated,gifts,unexplained,jackpots,bosses_met,bosses_beaten,"
        "monster_deaths,figure_drops,items_used,items_bought,coins_bought,field_coins,rss_kb";
    for (int i = 0; i < PlayStats::kCoinTypes; ++i) {
        h += ",won_type" + std::to_string(i);
    }
    return h;
}

std::string SimProbe::SeriesRow(double gameTime) {
    // Shutdown may call this without a profile; its columns are then 0.
    const UserInfo* u = UserInfo::Manager;
    const CoinLedger::Totals& l = CoinLedger::Current();
    const PlayStats::Totals& s = PlayStats::Get().Current();
    const auto fieldCoins = static_cast<long long>(FieldInvariants::FieldCoins().size());
    char text[512];
    std::snprintf(
        text, sizeof text,
        "%.0f,%d,%d,%.2f,%.4f,%d,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld,"
        "%lld,%lld,%lld,%lld,%lld,%lld,%lld,%lld",
        gameTime, u ? u->CoinNum : 0, u ? u->m_level : 0, u ? static_cast<double>(u->m_exp) : 0.0,
        u ? static_cast<double>(u->JackPotPoint) : 0.0, u ? u->Cash : 0, u ? Sum(u->m_item_mon) : 0,
        u ? Sum(u->m_item_boss) : 0, u ? Sum(u->m_item_itm) : 0, static_cast<long long>(l.shots),
        static_cast<long long>(s.hits), static_cast<long long>(s.bossHits),
        static_cast<long long>(l.paid), static_cast<long long>(l.regenerated),
        static_cast<long long>(l.gifts), static_cast<long long>(l.unexplained),
        static_cast<long long>(s.jackpots), static_cast<long long>(s.bossesMet),
        static_cast<long long>(s.bossesBeaten), static_cast<long long>(s.monsterDeaths),
        static_cast<long long>(s.figureDrops), Sum(s.itemsUsed), Sum(s.itemsBought),
        static_cast<long long>(s.coinsBought), fieldCoins,
        static_cast<long long>(FieldInvariants::ResidentKilobytes()));
    std::string row = text;
    // The number of entries must equal kCoinTypes, or the row and the header differ in length.
    for (int64_t won : s.coinsPaidByType) {
        row += ',' + std::to_string(won);
    }
    return row;
}

void SimProbe::Breach(const std::string& what) {
    const engine::Engine* engine = engine::Engine::Current();
    const bool seeded = engine && engine->Config().seed.has_value();
    const uint64_t seed = seeded ? engine->Config().seed.value_or(0) : 0;
    const double now = engine::Time::GameTime();
    // Events and both streams are brought up to date first, because _Exit at the end runs no
    // destructors and would lose buffered text.
    WriteEvents();
    m_series.flush();
    m_events.flush();
    const nlohmann::json out = {
        {"seed", seeded ? nlohmann::json(seed) : nlohmann::json(nullptr)},
        {"game_time", now},
        {"breach", what},
        {"field", nlohmann::json::parse(FieldDump::ToJson())},
    };
    const std::string file = m_path + ".breach.json";
    std::ofstream dump(file, std::ios::trunc);
    dump << out.dump(1) << '\n';
    // Closed by hand for the same reason: the destructor of this local stream would not run.
    dump.close();
    std::fprintf(stderr,
                 "pusher: invariant breached at game second %.0f (seed %s): %s; dump in %s\n", now,
                 seeded ? std::to_string(seed).c_str() : "none", what.c_str(), file.c_str());
    std::fflush(stderr);
    std::fflush(stdout);
    std::_Exit(kBreachExitCode);
}
