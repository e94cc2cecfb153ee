/*
 * Parses an answer by hand as one decimal integer. Both public readers give their bounds to
 * ParseDecimal and pass on its empty result for a malformed or out-of-range body.
 */
#include "ui/ServerAnswer.h"

#include <limits>

namespace {

// Sign and digits within [lo, hi]; checked as it goes, so no length overflows.
std::optional<int64_t> ParseDecimal(std::string_view s, int64_t lo, int64_t hi) {
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // An empty body and a lone sign both end here.
    if (s.empty()) {
        return std::nullopt;
    }
    // Accumulate towards the negative side, which holds one value more.
    int64_t value = 0;
    const int64_t floor = std::numeric_limits<int64_t>::min();
    for (char c : s) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        const int digit = c - '0';
        // Tests whether value * 10 - digit would fall below the minimum. With value at
        // -922337203685477580, digit 8 passes and lands exactly on the minimum, while digit 9 is
        // refused.
        if (value < (floor + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so negating it would overflow.
        if (value == floor) {
            return std::nullopt;
        }
        value = -value;
    }
    if (value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<int32_t> ServerAnswer::CheckIn(std::string_view body) {
    const auto v = ParseDecimal(body, std::numeric_limits<int32_t>::min(),
                                std::numeric_limits<int32_t>::max());
    if (!v) {
        return std::nullopt;
    }
    return static_cast<int32_t>(*v);
}

std::optional<int64_t> ServerAnswer::NewPlayerId(std::string_view body) {
    return ParseDecimal(body, 1, std::numeric_limits<int64_t>::max());
}
