#include "state/SaveEncoding.h"

#include <charconv>
#include <climits>
#include <cmath>

#include "state/TimeString.h"

namespace {

// to_chars with a precision is printf's %g, but never reads the locale.
std::string generalText(float value, int significantDigits) {
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::general,
                                significantDigits);
    return std::string(text, result.ptr);
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (lower(text[i]) != word[i]) return false;
    }
    return true;
}

}  // namespace

std::string SaveEncoding::truthText(bool value) {
    return value ? "True" : "False";
}

bool SaveEncoding::parseTruth(std::string_view text, bool fallback) {
    if (equalsIgnoringCase(text, "true")) return true;
    if (equalsIgnoringCase(text, "false")) return false;
    return fallback;
}

std::string SaveEncoding::decimalText(int32_t value) {
    return std::to_string(value);
}

int32_t SaveEncoding::parseDecimal(std::string_view text, int32_t fallback) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end) return fallback;
    return value;
}

std::string SaveEncoding::roundTripFloatText(float value) {
    std::string text = generalText(value, 7);
    std::optional<float> back = tryParseFloat(text);
    if (back && *back == value) return text;
    return generalText(value, 9);
}

std::string SaveEncoding::generalFloatText(float value) {
    return generalText(value, 7);
}

std::size_t SaveEncoding::writeGeneralFloatText(char* out, std::size_t room, float value) {
    // A whole number below 10^7 is its digits (the clocks' fields, every frame); -0 keeps
    // its sign, as to_chars writes it.
    if (value >= 0.0f && value < 1e7f && !std::signbit(value) && room >= 8) {
        const auto whole = static_cast<std::int32_t>(value);
        if (static_cast<float>(whole) == value)
            return static_cast<std::size_t>(std::to_chars(out, out + room, whole).ptr - out);
    }
    auto result = std::to_chars(out, out + room, value, std::chars_format::general, 7);
    return result.ec == std::errc() ? static_cast<std::size_t>(result.ptr - out) : 0;
}

float SaveEncoding::parseFloat(std::string_view text, float fallback) {
    return tryParseFloat(text).value_or(fallback);
}

std::optional<float> SaveEncoding::tryParseFloat(std::string_view text) {
    float value = 0;
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::string SaveEncoding::parseTimeString(std::string_view text, std::string_view fallback) {
    // The stored form is exactly three fields of digits. The comparison would also take a
    // sign, a fraction, an exponent or a fourth piece, but such a text was never written by
    // the game: "-01:00:00" as a best lap would leave no lap ever lower.
    int fields = 0;
    bool digitSeen = false;
    for (char c : text) {
        if (c == ':') {
            if (!digitSeen || ++fields > 2) return std::string(fallback);
            digitSeen = false;
        } else if (c >= '0' && c <= '9') {
            digitSeen = true;
        } else {
            return std::string(fallback);
        }
    }
    if (fields != 2 || !digitSeen || !TimeString::parse(text)) return std::string(fallback);
    return std::string(text);
}

int SaveEncoding::roundHalfEven(double value) {
    // nearbyint rounds halves to even under the default rounding mode; std::round would
    // send them away from zero.
    double rounded = std::nearbyint(value);
    if (std::isnan(rounded)) return 0;
    if (rounded >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (rounded <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(rounded);
}
