#pragma once

#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// A text label drawn in its object's rectangle. "\n" breaks lines. The renderer keeps a
// texture per label and remakes it only when `revision()` changes.
class Label : public Component {
  public:
    const std::string& text() const { return text_; }
    // Copies into the label's own string, whose room is kept: a text that changes every
    // frame allocates only when it outgrows every text before it.
    void setText(std::string_view text);
    float fontSize = 28.0f;  // canvas units
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    TextAlign align = TextAlign::Center;
    bool bold = false;
    unsigned revision() const { return revision_; }

  private:
    std::string text_;
    unsigned revision_ = 0;
};

}  // namespace engine
