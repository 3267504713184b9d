#pragma once

#include "assetgen/SpriteArt.h"

namespace assetgen {

// Flames seen from above, with smoke, as a looping animation state "fire" of several
// frames; the still image is the first frame.
SpriteArt drawFire();

}  // namespace assetgen
