/*
 * Tallies play events on two tracks: running totals, which count regardless of settings, and a
 * time-stamped event list that grows only while KeepEvents is on. Coin payments and hits touch
 * just the totals, and a level-up just the list. Two values carry over between calls: the level of
 * the last boss met, and the time the regeneration countdown last started.
 */
#include "definitions/PlayStats.h"

#include "platform/time/Time.h"

PlayStats& PlayStats::Get() {
    static PlayStats stats;
    return stats;
}

// m_keepEvents survives, so a reader that switched events on still gets them after a reset.
void PlayStats::Reset() {
    m_totals = Totals{};
    m_events.clear();
    m_bossLevel = 0;
    m_countdownFrom = -1.0;
}

std::vector<PlayStats::Event> PlayStats::Drain() {
    std::vector<Event> out;
    // Swapping with an empty vector hands over the events without copying and leaves the list
    // empty for the next drain.
    out.swap(m_events);
    return out;
}

void PlayStats::Add(EventKind kind, int a, int b, float x, float y) {
    if (m_keepEvents) {
        m_events.push_back({engine::Time::GameTime(), kind, a, b, x, y});
    }
}

void PlayStats::CoinPaid(int coinType, int coins) {
    if (coinType >= 0 && coinType < kCoinTypes) {
        m_totals.coinsPaidByType[static_cast<size_t>(coinType)] += coins;
        ++m_totals.paidCount[static_cast<size_t>(coinType)];
    }
}

void PlayStats::LevelUp(int newLevel, float gathered, float needed) {
    Add(EventKind::LevelUp, newLevel, 0, gathered, needed);
}

void PlayStats::Hit(bool boss) {
    ++m_totals.hits;
    if (boss) {
        ++m_totals.bossHits;
    }
}

void PlayStats::Jackpot(int slot) {
    ++m_totals.jackpots;
    if (slot >= 0 && slot < kSlots) {
        ++m_totals.jackpotSlots[static_cast<size_t>(slot)];
    }
    Add(EventKind::Jackpot, slot);
}

void PlayStats::BossMet(int level, int kind) {
    ++m_totals.bossesMet;
    m_bossLevel = level;
    Add(EventKind::BossMet, level, kind);
}

void PlayStats::BossEnd(int level, bool beaten) {
    if (beaten) {
        ++m_totals.bossesBeaten;
    }
    // A level of 0 or less means the caller does not have it, so the one stored by BossMet is
    // used.
    Add(EventKind::BossEnd, level > 0 ? level : m_bossLevel, beaten ? 1 : 0);
}

void PlayStats::MonsterDie(int kind, bool figureDropped) {
    ++m_totals.monsterDeaths;
    if (figureDropped) {
        ++m_totals.figureDrops;
    }
    Add(EventKind::MonsterDie, kind, figureDropped ? 1 : 0);
}

void PlayStats::FigureGot(int kind, bool boss) {
    ++(boss ? m_totals.bossFiguresGot : m_totals.figuresGot);
    Add(EventKind::FigureGot, kind, boss ? 1 : 0);
}

void PlayStats::ItemUsed(int item) {
    if (item >= 0 && item < kItems) {
        ++m_totals.itemsUsed[static_cast<size_t>(item)];
    }
    Add(EventKind::ItemUsed, item);
}

void PlayStats::ItemBought(int item, int count, int coins) {
    m_totals.coinsSpentOnItems += coins;
    // An item of kItems or more adds to no item count, but its coins and its event are still
    // recorded.
    if (item < 0) {
        m_totals.coinsBought += count;
    } else if (item < kItems) {
        m_totals.itemsBought[static_cast<size_t>(item)] += count;
    }
    Add(EventKind::ItemBought, item, count);
}

void PlayStats::CountdownRestart() {
    m_countdownFrom = engine::Time::GameTime();
}

void PlayStats::Refill(int expectedSeconds) {
    ++m_totals.refills;
    const double now = engine::Time::GameTime();
    // Measured before the mark moves: a restart at 100.0 and a refill at 130.0 give 30, and the
    // next refill counts from 130.0. A negative mark means no countdown has started, giving 0.
    const double took = m_countdownFrom >= 0.0 ? now - m_countdownFrom : 0.0;
    m_countdownFrom = now;
    Add(EventKind::Refill, 0, 0, static_cast<float>(took), static_cast<float>(expectedSeconds));
}
