/*
 * Parses both texts and compares their fields as tuples, so a later field decides only when
 * earlier ones tie: "01:42:07" is lower than "01:42:10" because 7 < 10.
 */
#include "state/compareTime.h"

#include <tuple>

#include "state/TimeString.h"

bool compareTime::Check_Time_is_Lower(const std::string& first, const std::string& lower) {
    std::optional<TimeString::Parts> candidate = TimeString::parse(lower);
    if (!candidate) return false;
    TimeString::Parts reference = TimeString::parse(first).value_or(TimeString::Parts{});
    return std::tie(candidate->minutes, candidate->seconds, candidate->hundredths) <
           std::tie(reference.minutes, reference.seconds, reference.hundredths);
}
