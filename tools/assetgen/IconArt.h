#pragma once

#include <vector>

#include "assetgen/Image.h"

namespace assetgen {

// The sizes a desktop looks for in the hicolor icon theme.
inline const std::vector<int> kIconSizes{16, 24, 32, 48, 64, 128, 256, 512};

// The game's icon, `size` pixels square: the first car drifting round a bend on asphalt,
// skid marks behind it, a kerb on the inside. Drawn once large, averaged down to each size.
Image drawIcon(int size);

}  // namespace assetgen
