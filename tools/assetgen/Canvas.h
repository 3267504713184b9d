#pragma once

#include <functional>

#include "assetgen/Image.h"
#include "assetgen/Region.h"

namespace assetgen {

// The colour to lay at a point (pixel coordinates), straight alpha.
using Paint = std::function<Color(float x, float y)>;

Paint solid(Color c);
// Blends from `from` at point a to `to` at point b, constant across the line.
Paint linearGradient(Vec2 a, Color from, Vec2 b, Color to);
Color mix(Color a, Color b, float t);
Color shade(Color c, float factor);  // scales r, g, b; keeps alpha
Color withAlpha(Color c, float a);

// A picture drawn at `supersample` × its size and averaged down, which gives antialiased
// edges: shapes are filled where their inside test holds at each sample.
class Canvas {
  public:
    Canvas(int width, int height, int supersample = 4);

    int width() const { return width_; }
    int height() const { return height_; }

    void fill(const Region& region, const Paint& paint);
    void fill(const Region& region, Color colour) { fill(region, solid(colour)); }
    // Draws a finished image at its own size over the canvas, at (dx, dy).
    void place(const Image& image, int dx = 0, int dy = 0);

    Image resolve() const;

  private:
    int width_, height_, ss_;
    std::vector<Pixel> samples_;
};

}  // namespace assetgen
