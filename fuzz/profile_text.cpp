// The profile's stored texts on any input: the date reader ("et", "dc", in the fixed form and
// the regional ones), the player id made from a date, and the server number ("uidx").
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/time/DateTime.h"
#include "profile/ProfileDates.h"
#include "profile/ProfileNumbers.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    if (const auto time = ProfileDates::Parse(text)) {
        // What a load reads, a save writes back in the fixed form, and that reads the same.
        const std::string written = ProfileDates::Format(*time);
        Check(ProfileDates::Parse(written) == time);
        Check(engine::DateTime::ParseIso(written) == time);
        Check(ProfileDates::PlayerId(*time).size() == 22);
        Check(time->Year() >= 1 && time->Year() <= 9999);
        (void)time->MinutesSince(engine::DateTime());
    }
    if (const auto iso = engine::DateTime::ParseIso(text)) {
        Check(ProfileDates::Parse(text) == iso);
    }

    if (const auto number = ProfileNumbers::ParseInt64(text)) {
        Check(ProfileNumbers::ParseInt64(std::to_string(*number)) == number);
        Check(!text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9')));
    }
    return 0;
}
