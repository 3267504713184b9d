#pragma once

#include "assetgen/SpriteArt.h"

namespace assetgen {

inline constexpr int kCarCount = 8;

// The top-down picture of car `index` (0..7), nose at the top of the image, with a soft
// shadow and the body's physics outline in world units (about 1 wide and 2 long).
SpriteArt drawCar(int index);

}  // namespace assetgen
