#pragma once

#include <vector>

#include "assetgen/SpriteArt.h"

namespace assetgen {

// Trackside props seen from above with soft shadows: "tree", "tyres" (a tyre stack),
// "stand" (a grandstand facing down the image) and "cone", each with a physics outline.
std::vector<SpriteArt> drawProps();

}  // namespace assetgen
