/*
 * Stores a label's text, raising the revision only when it differs.
 */
#include "engine/ui/Label.h"

namespace engine {

void Label::setText(std::string_view text) {
    if (text == text_) return;
    text_.assign(text);
    ++revision_;
}

}  // namespace engine
