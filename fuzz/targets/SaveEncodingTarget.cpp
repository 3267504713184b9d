/*
 * Runs one input through the save-text parsers and writers and returns a message for the first
 * property that fails, or an empty string. The text is first parsed as it stands; then its leading
 * bytes are reinterpreted as numbers, which are written out and read back or rounded.
 */
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "fuzz/targets/FuzzTargets.h"
#include "state/SaveEncoding.h"
#include "state/TimeString.h"

namespace fuzzing {

namespace {

// Input shorter than T leaves the remaining bytes zero; bytes past its size are ignored.
template <typename T>
T fromBytes(std::string_view input) {
    T value{};
    std::memcpy(&value, input.data(), std::min(input.size(), sizeof value));
    return value;
}

}  // namespace

// The input is a stored text as it might be found in a save; its first bytes also serve as
// a float, an integer and a double for the writers.
std::string saveEncoding(std::string_view text) {
    const std::string shown = "\"" + std::string(text) + "\"";

    // Opposite fallbacks reveal whether the text was recognised: an unrecognised one returns each
    // fallback, so the results differ.
    const bool truthA = SaveEncoding::parseTruth(text, false);
    const bool truthB = SaveEncoding::parseTruth(text, true);
    if (truthA == truthB && SaveEncoding::truthText(truthA).size() != text.size()) {
        return shown + " reads as a truth but is no spelling of one";
    }

    const int32_t decimalA = SaveEncoding::parseDecimal(text, 1);
    const int32_t decimalB = SaveEncoding::parseDecimal(text, 2);
    if (decimalA == decimalB &&
        SaveEncoding::parseDecimal(SaveEncoding::decimalText(decimalA), 3) != decimalA) {
        return shown + " reads as an integer whose text does not read back";
    }

    if (std::optional<float> value = SaveEncoding::tryParseFloat(text)) {
        if (!std::isfinite(*value)) return shown + " reads as a float that is not finite";
        // An empty optional compares unequal to a float, so a failed read is reported too.
        if (SaveEncoding::tryParseFloat(SaveEncoding::roundTripFloatText(*value)) != *value) {
            return shown + " reads as a float whose round-trip text does not read back";
        }
        // Only readability is required here; the value may change.
        if (!SaveEncoding::tryParseFloat(SaveEncoding::generalFloatText(*value))) {
            return shown + " reads as a float whose general text does not read";
        }
    }

    const std::string time = SaveEncoding::parseTimeString(text, TimeString::kNoTime);
    if (time != text && time != TimeString::kNoTime) return shown + " reads as another time";
    if (!TimeString::parse(time)) return shown + " reads as a time that does not parse";

    const float f = fromBytes<float>(text);
    if (std::isfinite(f) && SaveEncoding::tryParseFloat(SaveEncoding::roundTripFloatText(f)) != f) {
        return "the float " + SaveEncoding::roundTripFloatText(f) + " does not read back";
    }
    const int32_t i = fromBytes<int32_t>(text);
    // Flipping the lowest bit gives a fallback that never equals i (6 gives 7), so a failed parse
    // cannot pass.
    if (SaveEncoding::parseDecimal(SaveEncoding::decimalText(i), i ^ 1) != i) {
        return "the integer " + std::to_string(i) + " does not read back";
    }
    const double d = fromBytes<double>(text);
    const int rounded = SaveEncoding::roundHalfEven(d);
    // Below 2e9 the result fits an int32_t; other values are still rounded above, but their result
    // is not checked.
    if (std::isfinite(d) && std::fabs(d) < 2e9) {
        const double off = std::fabs(rounded - d);
        // For 2.5, 2 passes, while 3 is equally near but odd and is reported.
        if (off > 0.5 || (off == 0.5 && rounded % 2 != 0)) {
            return "rounding " + std::to_string(d) + " gives " + std::to_string(rounded);
        }
    }
    return {};
}

}  // namespace fuzzing
