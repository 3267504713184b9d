#pragma once

#include <string>
#include <vector>

#include "assetgen/Image.h"

namespace assetgen {

// One frame animation of a sprite: its frames are written beside the sprite as
// <sprite>_<n>.png.
struct AnimationArt {
    std::string state;
    std::vector<Image> frames;
    float fps = 12.0f;
    bool loop = true;
};

// A finished sprite: its picture, scale, physics shapes and animations, ready to be written
// as a PNG and its JSON sidecar.
struct SpriteArt {
    std::string name;
    Image image;
    float pixelsPerUnit = 64.0f;
    // World units, y up (the nose of a car along +y), centred on the picture.
    std::vector<std::vector<engine::Vec2>> shapes;
    std::vector<AnimationArt> animations;
    // For backdrops drawn in nine slices: corner size in pixels that must not stretch.
    int border = 0;
    // A surface texture that repeats without a seam.
    bool tiles = false;
};

}  // namespace assetgen
