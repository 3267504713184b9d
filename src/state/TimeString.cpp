/*
 * Builds time texts from numbers or fields and takes them apart again. The functions that return a
 * string wrap the ones that write into `out`, so both ways give the same characters. The writing
 * functions replace what `out` held and do not add to it.
 */
#include "state/TimeString.h"

#include "state/SaveEncoding.h"

std::string TimeString::wholeField(float value) {
    std::string text;
    writeWholeField(text, value);
    return text;
}

void TimeString::writeWholeField(std::string& out, float value) {
    char text[32];
    const std::size_t size = SaveEncoding::writeGeneralFloatText(text, sizeof text, value);
    out.clear();
    // The zero goes by the value, not the text's length: 7 gives "07", 10 stays "10", and 7.5
    // gives "07.5".
    if (value < 10) out += '0';
    out.append(text, size);
}

std::string TimeString::hundredthsField(float count) {
    std::string text;
    writeHundredthsField(text, count);
    return text;
}

void TimeString::writeHundredthsField(std::string& out, float count) {
    // Any count outside 0..99 once cut (NaN too) would make a text longer than two
    // characters; testing before the cut also keeps the float-to-int conversion defined.
    if (!(count > -1 && count < 100)) {
        out.assign("99");
        return;
    }
    // 7.9 cuts to 7 and gives "07"; -0.5 passes the test above, cuts to 0 and gives "00".
    const int whole = static_cast<int>(count);
    out.clear();
    if (whole >= 10)
        out += static_cast<char>('0' + whole / 10);
    else
        out += '0';
    out += static_cast<char>('0' + whole % 10);
}

std::string TimeString::join(std::string_view minutes, std::string_view seconds,
                             std::string_view hundredths) {
    std::string text;
    joinInto(text, minutes, seconds, hundredths);
    return text;
}

void TimeString::joinInto(std::string& out, std::string_view minutes, std::string_view seconds,
                          std::string_view hundredths) {
    // Cleared before the fields are appended, so none of the three views may point into `out`.
    out.clear();
    out.reserve(minutes.size() + seconds.size() + hundredths.size() + 2);
    out.append(minutes).append(":").append(seconds).append(":").append(hundredths);
}

std::string TimeString::rebuild(float minutes, float seconds, float hundredths) {
    // Every field follows the whole-field rule here, hundredths included.
    return join(wholeField(minutes), wholeField(seconds), wholeField(hundredths));
}

std::optional<TimeString::Parts> TimeString::parse(std::string_view text) {
    float numbers[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t end = text.find(':');
        // The first two pieces must end at a colon, while the third may run to the end of the
        // text: "1:2" fails on its second piece, and "1:2:3:4" gives 1, 2 and 3.
        if (i < 2 && end == std::string_view::npos) return std::nullopt;
        std::optional<float> number = SaveEncoding::tryParseFloat(text.substr(0, end));
        if (!number) return std::nullopt;
        numbers[i] = *number;
        if (end != std::string_view::npos) text.remove_prefix(end + 1);
    }
    return Parts{numbers[0], numbers[1], numbers[2]};
}
