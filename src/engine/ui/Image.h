#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

// A picture (a sprite image or a plain colour) filling its object's rectangle. It is shown
// while its object is active.
class Image : public Component {
  public:
    std::string sprite;  // resource name; empty: a plain colour rectangle
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float cornerRadius = 0.0f;  // canvas units, for panels and buttons
    bool preserveAspect = true;
};

}  // namespace engine
