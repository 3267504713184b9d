#pragma once

#include <vector>

#include "assetgen/Image.h"
#include "assetgen/SpriteArt.h"

namespace assetgen {

// Every sprite (and animation frame) side by side, enlarged `scale` times, on a grey
// ground: for looking the art over.
Image contactSheet(const std::vector<SpriteArt>& sprites, int scale);

// A small race scene built from the sprites: tiled grass and sand, a strip of asphalt with
// kerbs, cars, props, the chequer and the fire, at the sprites' own scale. Tiling seams and
// shadows show here.
Image sceneSheet(const std::vector<SpriteArt>& sprites);

}  // namespace assetgen
