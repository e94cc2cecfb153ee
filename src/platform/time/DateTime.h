#pragma once
// A local calendar date and time counted in ticks of 100 ns since 0001-01-01 00:00:00, the
// epoch the game's seeding and stored dates use. Proleptic Gregorian calendar, no time zone:
// a DateTime is whatever the local wall clock said.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
public:
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerDay = 86'400 * TicksPerSecond;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : m_Ticks(ticks) {}

    // Out-of-range parts (month 13, day 32, hour 25...) give nullopt.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0, int millisecond = 0);

    int64_t Ticks() const { return m_Ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const { return AddSeconds(minutes * 60.0); }
    // Signed difference this - other.
    double SecondsSince(DateTime other) const;
    double MinutesSince(DateTime other) const { return SecondsSince(other) / 60.0; }

    // "yyyy-MM-ddTHH:mm:ss.fffffff": fixed, locale-independent, round-trips every tick.
    std::string ToIsoString() const;
    // Reads ToIsoString's form (fraction optional, 1-7 digits, "T" or space between date and
    // time). Anything else gives nullopt.
    static std::optional<DateTime> ParseIso(std::string_view text);

    friend constexpr bool operator==(DateTime a, DateTime b) = default;
    friend constexpr auto operator<=>(DateTime a, DateTime b) = default;

private:
    int64_t m_Ticks = 0;
};

}  // namespace engine
