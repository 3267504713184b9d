#pragma once

#include <string>

// Compares two time strings by their numbers, not their texts.
class compareTime {
  public:
    compareTime() = delete;

    // True when the candidate `lower` is strictly lower than the reference `first`, minutes
    // first, then seconds, then hundredths; equal times are not lower, and nothing is lower
    // than "00:00:00". The game only ever passes well-formed time strings; for a text that
    // does not parse (it can only come from outside) the answer is the one that changes
    // nothing: a malformed candidate is never lower, and a malformed reference counts as
    // zero, so no star or best is won against it.
    static bool Check_Time_is_Lower(const std::string& first, const std::string& lower);
};
