#pragma once

#include <cstddef>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

struct TrailPoint {
    Vec2 pos;     // world position
    double time;  // game time it was laid down
};
// One unbroken mark, oldest point first.
using TrailStroke = std::vector<TrailPoint>;

// Skid marks: while emitting, lays the object's world position down as a line each frame
// it has moved far enough. Switching emitting off ends the stroke; marks fade out over
// their lifetime and are dropped after it, and the total is capped so a long race stays
// within a fixed memory.
class Trail : public Component {
  public:
    void setEmitting(bool emitting);
    bool emitting() const { return emitting_; }

    // Oldest stroke first. The last one is still growing while emitting.
    const std::vector<TrailStroke>& strokes() const { return strokes_; }
    std::size_t pointCount() const { return pointCount_; }
    void clear();

    // How opaque a point is at game time `now`: 1 when new, 0 at the end of its lifetime.
    float opacity(const TrailPoint& point, double now) const;

    // Least distance in world units between consecutive points of a stroke.
    float minSpacing() const { return minSpacing_; }
    void setMinSpacing(float spacing) { minSpacing_ = spacing; }
    // Seconds a mark stays before it is dropped.
    float lifetime() const { return lifetime_; }
    void setLifetime(float seconds) { lifetime_ = seconds; }
    // Most points kept over all strokes; beyond it the oldest go first.
    std::size_t maxPoints() const { return maxPoints_; }
    void setMaxPoints(std::size_t count) { maxPoints_ = count; }

    // For the renderer: line width in world units, colour (alpha scaled by opacity()) and
    // draw order among world drawables (higher on top).
    float width() const { return width_; }
    void setWidth(float width) { width_ = width; }
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    int order() const { return order_; }
    void setOrder(int order) { order_ = order; }

    void onFrame(float dt) override;

  private:
    void dropOld(double now);

    std::vector<TrailStroke> strokes_;
    std::size_t pointCount_ = 0;
    bool emitting_ = false;
    bool strokeOpen_ = false;  // the last stroke takes new points
    float minSpacing_ = 0.1f;
    float lifetime_ = 20.0f;
    std::size_t maxPoints_ = 4000;
    float width_ = 0.25f;
    Color color_{0.05f, 0.05f, 0.05f, 0.55f};
    int order_ = 0;
};

}  // namespace engine
