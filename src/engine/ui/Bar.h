#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

// A horizontal bar (slider) whose value always lies within min..max.
class Bar : public Component {
  public:
    float value() const { return value_; }
    void setValue(float value);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float min);
    void setMaxValue(float max);
    // Share of the bar that is filled, 0..1.
    float fraction() const;

    Color fillColor{0.95f, 0.55f, 0.1f, 1.0f};
    Color backColor{0.0f, 0.0f, 0.0f, 0.45f};

  private:
    void clampValue();
    float min_ = 0.0f;
    float max_ = 1.0f;
    float value_ = 0.0f;
};

}  // namespace engine
