#include "state/TimeString.h"

#include "state/SaveEncoding.h"

std::string TimeString::wholeField(float value) {
    std::string text = SaveEncoding::generalFloatText(value);
    return value < 10 ? "0" + text : text;
}

std::string TimeString::hundredthsField(float count) {
    // Any count outside 0..99 once cut (NaN too) would make a text longer than two
    // characters; testing before the cut also keeps the float-to-int conversion defined.
    if (!(count > -1 && count < 100)) return "99";
    int whole = static_cast<int>(count);
    return (whole < 10 ? "0" : "") + std::to_string(whole);
}

std::string TimeString::join(std::string_view minutes, std::string_view seconds,
                             std::string_view hundredths) {
    std::string text;
    text.reserve(minutes.size() + seconds.size() + hundredths.size() + 2);
    text.append(minutes).append(":").append(seconds).append(":").append(hundredths);
    return text;
}

std::string TimeString::rebuild(float minutes, float seconds, float hundredths) {
    // Every field follows the whole-field rule here, hundredths included.
    return join(wholeField(minutes), wholeField(seconds), wholeField(hundredths));
}

std::optional<TimeString::Parts> TimeString::parse(std::string_view text) {
    float numbers[3];
    for (int i = 0; i < 3; ++i) {
        std::size_t end = text.find(':');
        if (i < 2 && end == std::string_view::npos) return std::nullopt;
        std::optional<float> number = SaveEncoding::tryParseFloat(text.substr(0, end));
        if (!number) return std::nullopt;
        numbers[i] = *number;
        if (end != std::string_view::npos) text.remove_prefix(end + 1);
    }
    return Parts{numbers[0], numbers[1], numbers[2]};
}
