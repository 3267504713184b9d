#pragma once

#include <optional>
#include <string>
#include <string_view>

// The one form of every time the game shows, saves, hands over or compares: minutes,
// seconds and hundredths joined by ":", each field at least two digits, as in "01:42:07".
class TimeString {
  public:
    TimeString() = delete;

    // No time yet: the default of every best and target time. It compares as zero, so a
    // caller that means "no time" tests the text for equality with it.
    static constexpr char kNoTime[] = "00:00:00";

    struct Parts {
        float minutes = 0;
        float seconds = 0;
        float hundredths = 0;
    };

    // Minutes or seconds: the number's general float text, with one leading "0" below 10
    // ("07", "42", "100").
    static std::string wholeField(float value);
    // A count of hundredths, cut toward zero: "00" to "99", and "99" for anything that
    // would not fit two characters (the clock holds 100 or more for one frame).
    static std::string hundredthsField(float count);
    static std::string join(std::string_view minutes, std::string_view seconds,
                            std::string_view hundredths);
    // The same texts written into `out`, whose room is kept: a clock that ticks every frame
    // builds them without allocating.
    static void writeWholeField(std::string& out, float value);
    static void writeHundredthsField(std::string& out, float count);
    static void joinInto(std::string& out, std::string_view minutes, std::string_view seconds,
                         std::string_view hundredths);
    // A time string again from three parsed numbers: for the clock's own texts it gives
    // back the text that was parsed; "0:50:00" comes back as "00:50:00".
    static std::string rebuild(float minutes, float seconds, float hundredths);

    // Splits at every ":" and reads the first three pieces as decimal numbers; pieces after
    // the third are ignored. A text of another form (fewer than three pieces, a piece that
    // is empty, not a number or not finite) gives nothing: the game never writes one.
    static std::optional<Parts> parse(std::string_view text);
};
