/*
 * Estimates text width by counting characters and multiplying by an average advance, without
 * measuring real glyphs.
 */
#include "screens/TextWidth.h"

#include <algorithm>

namespace {

// DejaVu Sans: an average glyph's advance per em, plain and bold.
constexpr float kAdvancePerEm = 0.6f;
constexpr float kBoldAdvancePerEm = 0.66f;

}  // namespace

float textWidth(std::string_view line, float fontSize, bool bold) {
    float glyphs = 0.0f;
    for (unsigned char c : line)
        if ((c & 0xC0) != 0x80) glyphs += 1.0f;
    return glyphs * fontSize * (bold ? kBoldAdvancePerEm : kAdvancePerEm);
}

float widestLineWidth(std::string_view text, float fontSize, bool bold) {
    float widest = 0.0f;
    while (true) {
        const auto end = text.find('\n');
        // On the last line `end` is npos, and substr then takes all that remains.
        widest = std::max(widest, textWidth(text.substr(0, end), fontSize, bold));
        if (end == std::string_view::npos) return widest;
        text.remove_prefix(end + 1);
    }
}
