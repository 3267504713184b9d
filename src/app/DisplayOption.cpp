/*
 * Reads a display text by cutting it at the x and the @, converting each piece whole and then
 * checking its range. The first step that fails ends the parse with a message; without an @ the
 * density keeps its default.
 */
#include "app/DisplayOption.h"

#include <charconv>
#include <cmath>

namespace {

// from_chars stops at the first character it can't use, so the end pointer is checked too: "1080p"
// would convert to 1080 but is refused.
bool wholeInt(std::string_view text, int& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

// from_chars also reads "nan", which would slip past the range checks in parse, since its
// comparisons are false.
bool wholeFloat(std::string_view text, float& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size() &&
           std::isfinite(out);
}

}  // namespace

std::optional<DisplayOption> DisplayOption::parse(std::string_view text, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "a display is WIDTHxHEIGHT@DPI, e.g. 2400x1080@400; " + why;
        return std::nullopt;
    };
    DisplayOption d;
    const auto x = text.find('x');
    if (x == std::string_view::npos) return fail("\"" + std::string(text) + "\" has no x");
    // In "2400x1080@400" x is 4 and at is 9, so the height is the 9 - 4 - 1 = 4 characters from
    // index 5. An @ before the x stays in the width, which then fails to convert.
    const auto at = text.find('@', x);
    const std::string_view w = text.substr(0, x);
    const std::string_view h =
        text.substr(x + 1, at == std::string_view::npos ? std::string_view::npos : at - x - 1);
    if (!wholeInt(w, d.width) || !wholeInt(h, d.height))
        return fail("\"" + std::string(text) + "\" has no whole width and height");
    if (d.width < kLeastSide || d.height < kLeastSide || d.width > kMostSide ||
        d.height > kMostSide)
        return fail("each side from " + std::to_string(kLeastSide) + " to " +
                    std::to_string(kMostSide) + " pixels");
    if (at != std::string_view::npos) {
        if (!wholeFloat(text.substr(at + 1), d.dpi) || d.dpi < kLeastDpi || d.dpi > kMostDpi)
            return fail("the density from " + std::to_string(static_cast<int>(kLeastDpi)) + " to " +
                        std::to_string(static_cast<int>(kMostDpi)) + " dpi");
    }
    return d;
}
