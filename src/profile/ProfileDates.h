#pragma once
// Date texts of the profile. Dates ("et", "dc") are written in one fixed, locale-independent
// form (ISO 8601, DateTime::ToIsoString) and read back in that form or in the common regional
// forms an older save may hold ("3/5/2021 2:07:09 PM", "05.03.2021 14:07:09",
// "2021/03/05 14:07:09"). Pure functions; any thread.
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"

class ProfileDates {
public:
    ProfileDates() = delete;

    static std::string Format(engine::DateTime time) { return time.ToIsoString(); }
    // nullopt when the text is in none of the accepted forms or names no real date.
    static std::optional<engine::DateTime> Parse(std::string_view text);
    // The local player id: "yyyy-dd-MM-hh-mm-ss.ff" (day before month, 12-hour clock,
    // hundredths truncated), e.g. 2021-05-03-02-07-09.25 for 5 March 2021, 14:07:09.25.
    static std::string PlayerId(engine::DateTime time);

private:
    static std::optional<engine::DateTime> ParseRegional(std::string_view text);
};
