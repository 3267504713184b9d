/*
 * Raises the revision only when the text really differs, so repeated identical sets cost no new
 * texture.
 */
#include "engine/ui/Label.h"

namespace engine {

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    ++revision_;
}

}  // namespace engine
