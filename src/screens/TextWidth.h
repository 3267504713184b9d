#pragma once

#include <string_view>

// The width a line of text takes at a font size as drawn (canvas units), from an average
// glyph of the game's face: what a builder leaves for a text it writes later, so the
// renderer never has to draw it smaller to fit. Characters, not bytes, are counted.
float textWidth(std::string_view line, float fontSize, bool bold = false);
// The widest of the lines of `text` ("\n" between them).
float widestLineWidth(std::string_view text, float fontSize, bool bold = false);
