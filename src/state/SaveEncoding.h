#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How values are written into the text entries of the saved progress and read back.
// Every read takes the key's default as its fallback: a stored text that does not parse
// (it can only come from outside the game) reads as if the key were absent.
class SaveEncoding {
  public:
    SaveEncoding() = delete;

    // Truth text: written "True" or "False"; read without regard to case, so the defaults
    // "true" and "false" read the same as what the game writes.
    static std::string truthText(bool value);
    static bool parseTruth(std::string_view text, bool fallback);

    // Decimal text of a 32-bit signed integer; anything else, or out of range, is fallback.
    static std::string decimalText(int32_t value);
    static int32_t parseDecimal(std::string_view text, int32_t fallback);

    // Round-trip float text (the cash): 7 significant digits, or 9 when 7 would not read
    // back as the same float. 3000 is "3000".
    static std::string roundTripFloatText(float value);
    // General float text: up to 7 significant digits, like "%.7g", without the locale:
    // a whole value has no decimal point ("3000"), 12.5 is "12.5".
    static std::string generalFloatText(float value);
    // The same text into `out` (32 characters are always enough); returns its length.
    static std::size_t writeGeneralFloatText(char* out, std::size_t room, float value);
    // A whole text as a finite decimal float; garbage, overflow, "inf" and "nan" give the
    // fallback.
    static float parseFloat(std::string_view text, float fallback);
    static std::optional<float> tryParseFloat(std::string_view text);

    // A stored time string: three fields of digits joined by ":" ("01:42:07", "0:50:00"),
    // or the fallback when the text is not of that form.
    static std::string parseTimeString(std::string_view text, std::string_view fallback);

    // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), the rule of every
    // shown or stored figure. Beyond the int range it saturates; NaN gives 0.
    static int roundHalfEven(double value);
};
