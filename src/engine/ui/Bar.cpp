/*
 * Keeps a bar's value inside its range and gives the filled share.
 */
#include "engine/ui/Bar.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Bar::setValue(float value) {
    // std::clamp would let NaN through, since its comparisons with NaN are false.
    value_ = std::isnan(value) ? min_ : value;
    clampValue();
}

void Bar::setMinValue(float min) {
    min_ = min;
    // std::clamp needs min <= max, so the other bound follows.
    if (max_ < min_) max_ = min_;
    clampValue();
}

void Bar::setMaxValue(float max) {
    max_ = max;
    if (min_ > max_) min_ = max_;
    clampValue();
}

void Bar::clampValue() {
    value_ = std::clamp(value_, min_, max_);
}

float Bar::fraction() const {
    const float span = max_ - min_;
    if (!(span > 0.0f)) return 0.0f;
    return std::clamp((value_ - min_) / span, 0.0f, 1.0f);
}

}  // namespace engine
