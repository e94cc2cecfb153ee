/*
 * Converts between a tick count and calendar fields, and between ticks and ISO text. Dates go
 * through two inverse functions, DaysFromCivil and CivilFromDays, while the time of day comes from
 * remainders of the tick count, which assumes ticks of zero or more. FromParts is where ranges are
 * checked; ParseIso only checks the text's shape, passes the numbers to it and adds the fraction
 * afterwards, because FromParts goes no finer than milliseconds.
 */
#include "platform/time/DateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Days from 0001-01-01 to the given civil date (Howard Hinnant's algorithm, shifted epoch).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the very end: January and February
    // belong to the year before.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // The 153/5 term gives the days before a month counted from March: 0 for March, 31 for April,
    // 61 for May.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, always 146097 days. Check with 0001-01-01: y becomes 0, doy and doe are
    // 306, and 306 - 719468 + 719162 is 0.
    const int64_t daysFrom1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysFrom1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

struct Civil {
    int year;
    unsigned month, day;
};

Civil CivilFromDays(int64_t days) {
    int64_t z = days - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing by 365. Day 1460, the leap day closing the fourth
    // year, gives 1459 / 365 = 3; undivided by this correction it would land in year 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), m, d};
}

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// Needs m in 1 to 12, as it indexes the table; FromParts tests the month first and relies on ||
// stopping there.
int DaysInMonth(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// Takes exactly count digits, with no sign or space. pos and out change only on success.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
    if (pos + count > text.size()) {
        return false;
    }
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') {
            return false;
        }
        v = v * 10 + (c - '0');
    }
    pos += count;
    out = v;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) {
        return false;
    }
    ++pos;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        return std::nullopt;
    }
    const int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    return DateTime(secs * TicksPerSecond + static_cast<int64_t>(millisecond) * 10'000);
}

int DateTime::Year() const {
    return CivilFromDays(m_Ticks / TicksPerDay).year;
}
int DateTime::Month() const {
    return static_cast<int>(CivilFromDays(m_Ticks / TicksPerDay).month);
}
int DateTime::Day() const {
    return static_cast<int>(CivilFromDays(m_Ticks / TicksPerDay).day);
}
int DateTime::Hour() const {
    // % and / run left to right: first the ticks within the day, then whole hours. Minute and
    // Second do the same within the hour and the minute.
    return static_cast<int>(m_Ticks % TicksPerDay / (3600 * TicksPerSecond));
}
int DateTime::Minute() const {
    return static_cast<int>(m_Ticks % (3600 * TicksPerSecond) / TicksPerMinute);
}
int DateTime::Second() const {
    return static_cast<int>(m_Ticks % TicksPerMinute / TicksPerSecond);
}
int DateTime::Millisecond() const {
    return static_cast<int>(m_Ticks % TicksPerSecond / 10'000);
}

DateTime DateTime::AddSeconds(double seconds) const {
    // Rounds to the nearest tick instead of cutting: 0.00000016 s is 1.6 ticks and adds 2.
    return DateTime(m_Ticks + static_cast<int64_t>(std::llround(seconds * TicksPerSecond)));
}

double DateTime::SecondsSince(DateTime other) const {
    return static_cast<double>(m_Ticks - other.m_Ticks) / TicksPerSecond;
}

std::string DateTime::ToIsoString() const {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", Year(), Month(), Day(),
                  Hour(), Minute(), Second(), static_cast<long long>(m_Ticks % TicksPerSecond));
    return buf;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (!ReadDigits(text, pos, 4, y) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, mo) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, d)) {
        return std::nullopt;
    }
    if (pos >= text.size() || (text[pos] != 'T' && text[pos] != ' ')) {
        return std::nullopt;
    }
    ++pos;
    if (!ReadDigits(text, pos, 2, h) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, mi) ||
        !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, s)) {
        return std::nullopt;
    }
    int64_t fraction = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        size_t digits = 0;
        // Stops after seven digits, one tick being the seventh decimal; an eighth digit is left
        // over and fails the end-of-text test below.
        while (pos < text.size() && digits < 7 && text[pos] >= '0' && text[pos] <= '9') {
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0) {
            return std::nullopt;
        }
        // Scales a short fraction up to ticks: ".5" reads as 5 and, after six more steps, is
        // 5,000,000 ticks, half a second.
        for (; digits < 7; ++digits) {
            fraction *= 10;
        }
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    // Well-formed digits can still name month 13 or 30 February; FromParts turns those down.
    auto base = FromParts(y, mo, d, h, mi, s);
    if (!base) {
        return std::nullopt;
    }
    return DateTime(base->Ticks() + fraction);
}

}  // namespace engine
