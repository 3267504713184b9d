/*
 * Picks the tint; not being pressable wins over being held.
 */
#include "engine/ui/Button.h"

namespace engine {

Color Button::stateColor() const {
    if (!pressable) return disabledColor;
    return held() ? pressedColor : normalColor;
}

}  // namespace engine
