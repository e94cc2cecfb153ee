/*
 * Gives out the local time and the random seed from two process-wide values, a clock source and an
 * optional fixed seed, each created on first use. SeedTicks prefers the fixed seed and otherwise
 * asks the same source as Now, so a fixed source repeats the seed too.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {

class SystemClockSource : public ClockSource {
public:
    DateTime Now() override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm local{};
        localtime_r(&t, &local);
        const auto sub = std::chrono::duration_cast<std::chrono::nanoseconds>(
                             now.time_since_epoch() % std::chrono::seconds(1))
                             .count();
        // A leap second (tm_sec 60) becomes 0, since FromParts refuses 60. Nanoseconds are cut to
        // 100 ns ticks: 123,456,789 becomes 1,234,567.
        auto dt = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                      local.tm_hour, local.tm_min, local.tm_sec % 60);
        return DateTime(dt ? dt->Ticks() + (sub < 0 ? 0 : sub / 100) : 0);
    }
};

std::unique_ptr<ClockSource>& InstalledSource() {
    static std::unique_ptr<ClockSource> source = std::make_unique<SystemClockSource>();
    return source;
}

std::optional<int64_t>& FixedSeed() {
    static std::optional<int64_t> seed;
    return seed;
}

}  // namespace

DateTime Clock::Now() {
    return InstalledSource()->Now();
}

int64_t Clock::SeedTicks() {
    return FixedSeed() ? *FixedSeed() : Now().Ticks();
}

void Clock::Install(std::unique_ptr<ClockSource> source) {
    // The slot never holds null, so Now can dereference it unchecked. Pointers got earlier from
    // Source() dangle after this.
    InstalledSource() = source ? std::move(source) : std::make_unique<SystemClockSource>();
}

ClockSource* Clock::Source() {
    return InstalledSource().get();
}

void Clock::SetSeedTicks(std::optional<int64_t> ticks) {
    FixedSeed() = ticks;
}

}  // namespace engine
