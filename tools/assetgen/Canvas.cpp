/*
 * Fills shapes into a grid of samples finer than the final picture and averages them into pixels.
 * fill and place lay premultiplied colour over what samples_ already holds, so the order of calls
 * decides what ends up on top. resolve only reads the samples, so drawing can go on after it.
 * Callers work in pixel coordinates throughout; the scaling by ss_ stays in here.
 */
#include "assetgen/Canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

Paint solid(Color c) {
    return [c](float, float) { return c; };
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

Paint linearGradient(Vec2 a, Color from, Vec2 b, Color to) {
    const Vec2 ab = b - a;
    // The floor keeps the division valid when a and b are the same point: the dot product is then
    // 0, so t is 0 and the whole area gets `from`.
    const float len2 = std::max(ab.dot(ab), 1e-6f);
    return [=](float x, float y) {
        const float t = std::clamp((Vec2{x, y} - a).dot(ab) / len2, 0.0f, 1.0f);
        return mix(from, to, t);
    };
}

Canvas::Canvas(int width, int height, int supersample)
    : width_(width),
      height_(height),
      ss_(supersample),
      samples_(static_cast<std::size_t>(width * supersample * height * supersample)) {}

void Canvas::fill(const Region& region, const Paint& paint) {
    const int w = width_ * ss_, h = height_ * ss_;
    const float step = 1.0f / static_cast<float>(ss_);
    // Clamped while still floats: an empty region's box is huge.
    auto sampleIndex = [this](float v, int limit) {
        return static_cast<int>(
            std::clamp(v * static_cast<float>(ss_), 0.0f, static_cast<float>(limit - 1)));
    };
    // The box is widened to whole pixels and both ends are included, so the loops may visit
    // samples outside the shape; the inside test decides.
    const int x0 = sampleIndex(std::floor(region.minX), w),
              y0 = sampleIndex(std::floor(region.minY), h);
    const int x1 = sampleIndex(std::ceil(region.maxX), w),
              y1 = sampleIndex(std::ceil(region.maxY), h);
    for (int sy = y0; sy <= y1; ++sy) {
        // Tests the middle of the sample: with 4 samples to a pixel the first lies at 0.125 and
        // the next at 0.375.
        const float y = (static_cast<float>(sy) + 0.5f) * step;
        for (int sx = x0; sx <= x1; ++sx) {
            const float x = (static_cast<float>(sx) + 0.5f) * step;
            if (!region.contains(x, y)) continue;
            const Pixel s = premultiply(paint(x, y));
            Pixel& d = samples_[static_cast<std::size_t>(sy * w + sx)];
            const float keep = 1.0f - s.a;
            d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
        }
    }
}

void Canvas::place(const Image& image, int dx, int dy) {
    const int w = width_ * ss_;
    for (int sy = 0; sy < height_ * ss_; ++sy) {
        // Each image pixel covers a block of ss_ by ss_ samples, so it stays sharp after
        // averaging. Whatever falls outside the image or the canvas is skipped.
        const int iy = sy / ss_ - dy;
        if (iy < 0 || iy >= image.height()) continue;
        for (int sx = 0; sx < w; ++sx) {
            const int ix = sx / ss_ - dx;
            if (ix < 0 || ix >= image.width()) continue;
            const Pixel& s = image.at(ix, iy);
            Pixel& d = samples_[static_cast<std::size_t>(sy * w + sx)];
            const float keep = 1.0f - s.a;
            d = {s.r + d.r * keep, s.g + d.g * keep, s.b + d.b * keep, s.a + d.a * keep};
        }
    }
}

Image Canvas::resolve() const {
    Image out(width_, height_);
    const int w = width_ * ss_;
    // Averaging premultiplied samples keeps clear ones from tinting an edge: 4 of 16 samples in
    // opaque white give 0.25 in all four channels, which is still white.
    const float norm = 1.0f / static_cast<float>(ss_ * ss_);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Pixel sum;
            for (int j = 0; j < ss_; ++j) {
                for (int i = 0; i < ss_; ++i) {
                    const Pixel& s =
                        samples_[static_cast<std::size_t>((y * ss_ + j) * w + x * ss_ + i)];
                    sum.r += s.r;
                    sum.g += s.g;
                    sum.b += s.b;
                    sum.a += s.a;
                }
            }
            out.at(x, y) = {sum.r * norm, sum.g * norm, sum.b * norm, sum.a * norm};
        }
    }
    return out;
}

}  // namespace assetgen
