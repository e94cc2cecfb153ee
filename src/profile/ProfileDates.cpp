/*
 * Reads date texts in several forms and builds the player id from a time. Parse trims the text and
 * offers it to the ISO parser first; only a text refused there reaches ParseRegional. That
 * function moves one position through the string with ReadNumber, settles the order of day, month
 * and year, then takes an optional time with an AM or PM mark. No state is kept between calls.
 */
#include "profile/ProfileDates.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// The casts to unsigned char are needed because isspace is undefined for negative char values,
// which bytes above 127 can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
        s.remove_prefix(1);
    }
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
        s.remove_suffix(1);
    }
    return s;
}

// Reads 1 to maxDigits decimal digits at s[pos].
bool ReadNumber(std::string_view s, size_t& pos, size_t maxDigits, int& out, size_t* digits) {
    // Digits past maxDigits stay unread, so the caller meets them where a separator should be:
    // "12345/1/1" gives 1234 and is then refused at the '5'. The limits in use, at most 7 digits,
    // also keep v far from overflow.
    size_t n = 0;
    int v = 0;
    while (pos < s.size() && n < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos]))) {
        v = v * 10 + (s[pos] - '0');
        ++pos;
        ++n;
    }
    if (digits) {
        *digits = n;
    }
    out = v;
    return n > 0;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<engine::DateTime> ProfileDates::Parse(std::string_view text) {
    text = Trim(text);
    if (auto iso = engine::DateTime::ParseIso(text)) {
        return iso;
    }
    return ParseRegional(text);
}

std::optional<engine::DateTime> ProfileDates::ParseRegional(std::string_view s) {
    size_t pos = 0;
    int part[3];
    size_t digits[3];
    char sep = 0;
    for (int i = 0; i < 3; ++i) {
        if (!ReadNumber(s, pos, 4, part[i], &digits[i])) {
            return std::nullopt;
        }
        if (i < 2) {
            if (pos >= s.size() || (s[pos] != '/' && s[pos] != '.' && s[pos] != '-')) {
                return std::nullopt;
            }
            // Both separators must be the same character, so "3/5-2021" is refused.
            if (sep != 0 && s[pos] != sep) {
                return std::nullopt;
            }
            sep = s[pos++];
        }
    }
    int year, month, day;
    // Four digits in front mean year first. Otherwise a dot, or a first part that can't be a month
    // beside a second that can, means day first: 25/3/2021 is 25 March, while 3/5/2021 is 5
    // March's counterpart, March 5.
    if (digits[0] == 4) {
        year = part[0], month = part[1], day = part[2];
    } else if (sep == '.' || (part[0] > 12 && part[1] <= 12)) {
        day = part[0], month = part[1], year = part[2];
    } else {
        month = part[0], day = part[1], year = part[2];
    }
    // The digit count matters as well as the value: "21" becomes 2021, but "0021" stays the year
    // 21.
    if (year < 100 && digits[digits[0] == 4 ? 0 : 2] <= 2) {
        year += 2000;
    }

    int hour = 0, minute = 0, second = 0, millisecond = 0;
    std::string_view rest = Trim(s.substr(pos));
    if (!rest.empty()) {
        size_t p = 0;
        if (!ReadNumber(rest, p, 2, hour, nullptr) || p >= rest.size() || rest[p++] != ':' ||
            !ReadNumber(rest, p, 2, minute, nullptr)) {
            return std::nullopt;
        }
        if (p < rest.size() && rest[p] == ':') {
            ++p;
            if (!ReadNumber(rest, p, 2, second, nullptr)) {
                return std::nullopt;
            }
            if (p < rest.size() && (rest[p] == '.' || rest[p] == ',')) {
                ++p;
                int fraction = 0;
                size_t n = 0;
                // The fraction is scaled to exactly three digits: "25" becomes 250, and "1234567"
                // is cut to 123 without rounding.
                ReadNumber(rest, p, 7, fraction, &n);
                while (n > 3) {
                    fraction /= 10;
                    --n;
                }
                while (n < 3) {
                    fraction *= 10;
                    ++n;
                }
                millisecond = fraction;
            }
        }
        const std::string_view designator = Trim(rest.substr(p));
        if (!designator.empty()) {
            const bool pm = EqualsNoCase(designator, "PM");
            if (!pm && !EqualsNoCase(designator, "AM")) {
                return std::nullopt;
            }
            if (hour < 1 || hour > 12) {
                return std::nullopt;
            }
            // The remainder turns 12 into 0 before PM adds its half day: 12 AM is 0, 12 PM is 12
            // and 2 PM is 14.
            hour = hour % 12 + (pm ? 12 : 0);
        }
    }
    return engine::DateTime::FromParts(year, month, day, hour, minute, second, millisecond);
}

std::string ProfileDates::PlayerId(engine::DateTime time) {
    const int hour12 = time.Hour() % 12 == 0 ? 12 : time.Hour() % 12;
    // The remainder is the part of the current second, so 2'500'000 ticks give 25.
    const int hundredths =
        static_cast<int>((time.Ticks() % engine::DateTime::TicksPerSecond) / 100'000);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d-%02d-%02d-%02d.%02d", time.Year(), time.Day(),
                  time.Month(), hour12, time.Minute(), time.Second(), hundredths);
    return buf;
}
