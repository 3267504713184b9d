#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace assetgen {

using engine::Color;

// A premultiplied RGBA pixel, components 0..1.
struct Pixel {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

Pixel premultiply(Color c);

// An RGBA picture at its final size, the unit that is composited, blurred and saved.
class Image {
  public:
    Image() = default;
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Pixel& at(int x, int y) { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    const Pixel& at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y * width_ + x)];
    }

    // Composites `top` over this one, its origin moved by (dx, dy) pixels.
    void drawOver(const Image& top, int dx = 0, int dy = 0);
    // A soft shadow of this picture's shape: its alpha, blurred, in `tint` at `opacity`.
    Image shadow(float blurRadius, Color tint, float opacity) const;
    // Gaussian blur of all four components; `wrap` blurs across the edges as a tile.
    Image blurred(float radius, bool wrap = false) const;
    // Multiplies every component, alpha too.
    void fade(float factor);

    // Writes an 8-bit RGBA PNG; false with `error` set when it cannot.
    bool savePng(const std::filesystem::path& path, std::string& error) const;

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

}  // namespace assetgen
