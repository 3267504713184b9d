/*
 * Checks that the parsing, comparison and building of time texts agree with one another, and
 * answers an empty string or a sentence naming the first disagreement. The input is used twice: as
 * two texts that are parsed and compared, then as raw bytes for floats from which a time is built,
 * parsed and rebuilt. Nothing here keeps state between calls.
 */
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>

#include "fuzz/targets/FuzzTargets.h"
#include "state/TimeString.h"
#include "state/compareTime.h"

namespace fuzzing {

namespace {

// Minutes decide first, then seconds, then hundredths. The tuple holds references into p, so it
// must not outlive it.
auto asTuple(const TimeString::Parts& p) {
    return std::tie(p.minutes, p.seconds, p.hundredths);
}

std::string quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// The input is two texts split at the first newline; its first bytes also serve as three
// floats for the builders.
std::string timeString(std::string_view input) {
    const std::size_t cut = input.find('\n');
    const std::string a(input.substr(0, cut));
    // Without a newline the second text is empty; adding 1 to npos would wrap to 0 and compare the
    // whole input with itself.
    const std::string b(cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1));

    const std::optional<TimeString::Parts> pa = TimeString::parse(a);
    const std::optional<TimeString::Parts> pb = TimeString::parse(b);
    for (const auto& parsed : {pa, pb}) {
        if (parsed && !(std::isfinite(parsed->minutes) && std::isfinite(parsed->seconds) &&
                        std::isfinite(parsed->hundredths))) {
            return "a parsed field is not finite";
        }
    }

    // The second argument is the one asked about: this asks whether a is lower than b.
    const bool aLowerThanB = compareTime::Check_Time_is_Lower(b, a);
    const bool bLowerThanA = compareTime::Check_Time_is_Lower(a, b);
    if (compareTime::Check_Time_is_Lower(a, a)) return quoted(a) + " is lower than itself";
    if (aLowerThanB && bLowerThanA) return quoted(a) + " and " + quoted(b) + " are each lower";
    if (pa && pb && bLowerThanA != (asTuple(*pb) < asTuple(*pa))) {
        return "the comparison of " + quoted(b) + " with " + quoted(a) +
               " disagrees with their numbers";
    }
    if (!pb && bLowerThanA) return "the malformed " + quoted(b) + " counts as lower";

    float f[3] = {0, 0, 0};
    // Short input fills only part of the array and leaves the rest zero. Any bit pattern can
    // arise, NaN and infinity included.
    std::memcpy(f, input.data(), std::min(input.size(), sizeof f));
    for (float count : f) {
        if (TimeString::hundredthsField(count).size() != 2)
            return "a hundredths field is not two characters";
    }
    // Whole minutes and seconds as the clock makes them: the text reads back as the numbers.
    const float minutes = std::floor(std::fabs(std::fmod(f[0], 100000.0f)));
    // fmod keeps the sign, so fabs follows it: -75.5 gives -15.5, then 15.5, then 15.
    const float seconds = std::floor(std::fabs(std::fmod(f[1], 60.0f)));
    if (std::isfinite(minutes) && std::isfinite(seconds)) {
        const std::string built =
            TimeString::join(TimeString::wholeField(minutes), TimeString::wholeField(seconds),
                             TimeString::hundredthsField(f[2]));
        const std::optional<TimeString::Parts> back = TimeString::parse(built);
        if (!back || back->minutes != minutes || back->seconds != seconds) {
            return "the built time " + quoted(built) + " does not read back";
        }
        // The hundredths are checked only here, as text, since building rounds f[2] to two
        // characters.
        if (TimeString::rebuild(back->minutes, back->seconds, back->hundredths) != built) {
            return "rebuilding " + quoted(built) + " changes it";
        }
    }
    return {};
}

}  // namespace fuzzing
