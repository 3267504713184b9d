#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vec2.h"

namespace engine {

// A frame animation of a sprite. Frame images are file names beside the sprite's own
// image in sprites/.
struct SpriteAnimation {
    std::vector<std::string> frames;
    float fps = 12.0f;
    bool loop = true;

    // Seconds for one pass over the frames.
    float duration() const { return fps > 0.0f ? static_cast<float>(frames.size()) / fps : 0.0f; }
};

// A sprite's metadata, read from its sidecar JSON. The pixels are the renderer's business.
struct Sprite {
    std::string name;   // resource name, "car_3"
    std::string image;  // image file in sprites/, "car_3.png"
    int width = 0;      // pixels
    int height = 0;
    float pixelsPerUnit = 1.0f;
    // Corner size in pixels of a backdrop drawn in nine slices (corners kept, edges and
    // middle stretched); 0 for a picture that stretches whole.
    int border = 0;
    // Physics shapes in world units, centred on the sprite, in the order the file gives.
    std::vector<std::vector<Vec2>> shapes;
    std::map<std::string, SpriteAnimation> animations;

    Vec2 worldSize() const {
        return {static_cast<float>(width) / pixelsPerUnit,
                static_cast<float>(height) / pixelsPerUnit};
    }
    const SpriteAnimation* animation(const std::string& state) const {
        auto it = animations.find(state);
        return it == animations.end() ? nullptr : &it->second;
    }
};

}  // namespace engine
