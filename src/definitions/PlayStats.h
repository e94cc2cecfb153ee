#pragma once
// Counts of what happened in play, for the run summary and the economy simulator: coins paid
// by coin type, hits, bosses met and beaten, jackpot prizes, figures, items used and bought,
// coin regenerations. The game only adds to it; readers take the totals and drain the events.
//
// One per process; Reset() starts a new count (a new engine, a test). Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class PlayStats {
public:
    static constexpr int kCoinTypes = 10;
    static constexpr int kSlots = 18;
    static constexpr int kItems = 8;

    enum class EventKind {
        Jackpot,     // a: prize slot
        BossMet,     // a: level, b: kind
        BossEnd,     // a: level, b: 1 when beaten
        LevelUp,     // a: new level, x: experience gathered in the level left, y: needed
        Refill,      // x: seconds since the countdown last (re)started, y: what it should take
        MonsterDie,  // a: kind, b: 1 when its figure dropped
        FigureGot,   // a: kind, b: 1 for a boss figure
        ItemUsed,    // a: item
        ItemBought,  // a: item (-1 for coins), b: count
    };
    struct Event {
        double time = 0.0;
        EventKind kind = EventKind::Jackpot;
        int a = 0;
        int b = 0;
        float x = 0.0f;
        float y = 0.0f;
    };
    struct Totals {
        std::array<int64_t, kCoinTypes> coinsPaidByType{};  // coins credited, by coin type
        std::array<int64_t, kCoinTypes> paidCount{};        // coin objects paid, by coin type
        std::array<int64_t, kSlots> jackpotSlots{};
        std::array<int64_t, kItems> itemsUsed{};
        std::array<int64_t, kItems> itemsBought{};
        int64_t coinsBought = 0;
        int64_t coinsSpentOnItems = 0;
        int64_t hits = 0;
        int64_t bossHits = 0;
        int64_t jackpots = 0;
        int64_t bossesMet = 0;
        int64_t bossesBeaten = 0;
        int64_t monsterDeaths = 0;
        int64_t figureDrops = 0;  // figures a dying monster dropped
        int64_t figuresGot = 0;
        int64_t bossFiguresGot = 0;
        int64_t refills = 0;
    };

    static PlayStats& Get();
    void Reset();
    const Totals& Current() const { return m_totals; }
    // Events since the last drain, oldest first; kept only while someone drains them.
    std::vector<Event> Drain();
    void KeepEvents(bool keep) { m_keepEvents = keep; }

    void CoinPaid(int coinType, int coins);
    void LevelUp(int newLevel, float gathered, float needed);
    void Hit(bool boss);
    void Jackpot(int slot);
    void BossMet(int level, int kind);
    void BossEnd(int level, bool beaten);
    void MonsterDie(int kind, bool figureDropped);
    void FigureGot(int kind, bool boss);
    void ItemUsed(int item);
    // item -1: a coin pack of count coins. coins: what the items cost in coins.
    void ItemBought(int item, int count, int coins = 0);
    // The regeneration countdown starts again from full / ran out and gave a coin.
    void CountdownRestart();
    void Refill(int expectedSeconds);

private:
    void Add(EventKind kind, int a, int b = 0, float x = 0.0f, float y = 0.0f);

    Totals m_totals;
    std::vector<Event> m_events;
    bool m_keepEvents = false;
    int m_bossLevel = 0;
    double m_countdownFrom = -1.0;
};
