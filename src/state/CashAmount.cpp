#include "state/CashAmount.h"

#include <charconv>
#include <cmath>
#include <limits>

std::string CashAmount::text(int64_t dollars) {
    return std::to_string(dollars);
}

int64_t CashAmount::parse(std::string_view text, int64_t fallback) {
    const char* end = text.data() + text.size();
    int64_t whole = 0;
    auto exact = std::from_chars(text.data(), end, whole);
    if (exact.ec == std::errc() && exact.ptr == end) return whole;
    double value = 0;
    auto loose = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (loose.ec != std::errc() || loose.ptr != end || !std::isfinite(value)) return fallback;
    // A fraction of a dollar (no game writes one) is dropped: it never buys anything.
    const double rounded = std::floor(value);
    // 2^63 is the first double past the range; the largest below it converts exactly.
    constexpr double kLimit = 9223372036854775808.0;
    if (rounded >= kLimit || rounded < -kLimit) return fallback;
    return static_cast<int64_t>(rounded);
}

int64_t CashAmount::plus(int64_t dollars, int64_t change) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(dollars, change, &sum)) return sum;
    return change > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}
