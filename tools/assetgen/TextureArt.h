#pragma once

#include <vector>

#include "assetgen/SpriteArt.h"

namespace assetgen {

// Surface textures that tile without a seam: "asphalt", "grass", "sand", "kerb" (red and
// white blocks along x) and "pit" (concrete slabs of the pit lane).
std::vector<SpriteArt> drawTextures();

}  // namespace assetgen
