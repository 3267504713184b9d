#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

// A line through points given as fractions of its object's rectangle (0..1, x to the
// right, y downwards), drawn `width` canvas units wide: a track's outline on a small map.
class Polyline : public Component {
  public:
    std::vector<Vec2> points;
    bool closed = true;
    float width = 3.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace engine
