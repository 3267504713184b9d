#pragma once

#include <optional>
#include <string_view>

namespace engine {

// How much room a text takes as the backend that draws it sets it: the lines it breaks
// into and the pixels from one baseline to the next. What lays text out around other text
// (the notices, one under another) asks it; `key` is the text's owner, so a backend can keep
// what it made to measure for drawing the same text.
class TextMeasure {
  public:
    struct Extent {
        int lines = 0;
        int lineHeight = 0;
    };
    virtual ~TextMeasure() = default;
    // Nullopt when no font can draw it.
    virtual std::optional<Extent> measure(const void* key, std::string_view text, bool bold,
                                          int pixelSize, int wrapWidth) = 0;
};

}  // namespace engine
