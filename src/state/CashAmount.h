#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The player's cash is held in whole dollars in a 64-bit integer: a float loses dollars
// from about $16.7M. The saved text stays what the game has always read: a decimal
// number, which older saves may have written in float form ("1.677722e+07", "2500.5").
class CashAmount {
  public:
    CashAmount() = delete;

    // A whole-dollar decimal text ("268436456"): every reader of a float text reads it too.
    static std::string text(int64_t dollars);
    // A stored cash text: a whole decimal, or any finite float text cut down to the whole
    // dollar below. Garbage, or a value out of range, is the fallback.
    static int64_t parse(std::string_view text, int64_t fallback);
    // A sum that stops at the ends of the range rather than wrapping.
    static int64_t plus(int64_t dollars, int64_t change);
};
