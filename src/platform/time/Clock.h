#pragma once
// The platform clock: local date-time, plus the tick count the game's random generator seeds
// from. One process-wide service; tests and `--seed` install a fixed source so runs repeat.
// Main thread only.
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/time/DateTime.h"

namespace engine {

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual DateTime Now() = 0;
};

// A clock that only moves when told to: tests set the date, headless runs can advance it.
class FixedClockSource : public ClockSource {
public:
    explicit FixedClockSource(DateTime now) : m_Now(now) {}
    DateTime Now() override { return m_Now; }
    void Set(DateTime now) { m_Now = now; }
    void AdvanceSeconds(double seconds) { m_Now = m_Now.AddSeconds(seconds); }

private:
    DateTime m_Now;
};

class Clock {
public:
    // Local wall-clock time of the installed source (the system clock by default).
    static DateTime Now();
    // The tick count random seeding uses: the fixed seed when one is set, otherwise Now().
    static int64_t SeedTicks();

    // Passing nullptr puts the system clock back.
    static void Install(std::unique_ptr<ClockSource> source);
    static ClockSource* Source();
    static void SetSeedTicks(std::optional<int64_t> ticks);
};

}  // namespace engine
