#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Vec2.h"
#include "platform/sdl/SdlTextures.h"

namespace engine {

class FilledPolygon;

// Paints the ground that never moves into a square of ARGB8888 pixels on the CPU, for a
// ground chunk: shapes filled along pixel rows (a pixel is in when its centre is), their
// textures repeating straight from the image's pixels with the nearest texel, tinted by the
// shape's colour; then sprites turned over them, sampled between texels. Each call paints
// over what is there, so calls in draw order layer as drawing does; each pixel of a shape
// is blended once, however the shape is cut into triangles.
class GroundPainter {
  public:
    explicit GroundPainter(int size);

    // Starts a picture whose top-left corner lies at (left, top) in world pixels (x right,
    // y down, `unit` pixels a world unit): every pixel the background colour.
    void begin(double left, double top, float unit, Color background);

    // A shape where it lies (its points turned by `rotation` degrees counter-clockwise and
    // moved to `position`), in its colour over the texture's pixels: repeating every
    // textureScale() units, the image's top towards the shape's +y, as TiledMesh lays it.
    // Without pixels (no texture, or a missing one) the plain colour.
    void polygon(const FilledPolygon& shape, Vec2 position, float rotation,
                 const SdlTextures::Pixels* texture);
    // Whether the shape where it lies covers every pixel of the picture (no edge of it
    // crosses the square): then nothing painted before it shows.
    bool covers(const FilledPolygon& shape, Vec2 position, float rotation);
    // An outline in world units, in one colour.
    void fill(std::span<const Vec2> outline, Color color);
    // A picture `size` world units big centred on `position`, turned by `rotation` degrees
    // counter-clockwise and tinted by `color` (a shadow is the picture in see-through black).
    void image(const SdlTextures::Pixels& image, Vec2 position, float rotation, Vec2 size,
               Color color);

    int size() const { return size_; }
    // Rows top first, size() words each.
    const std::uint32_t* pixels() const { return pixels_.data(); }
    std::uint32_t at(int x, int y) const {
        return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(size_) +
                       static_cast<std::size_t>(x)];
    }

  private:
    struct Point {
        double x, y;
    };
    struct Edge {
        double x0, y0, slope;  // x at y0 and its change a row down
        int first, last;       // rows whose centres it crosses
        int winding;
    };
    struct Crossing {
        double x;
        int winding;
    };
    // How a shape's pixels are coloured: a texel of texel coordinates affine in the pixel
    // (s = s0 + sx x + sy y at pixel centres), or the plain colour r, g, b at opacity a.
    struct Paint {
        const SdlTextures::Pixels* texture = nullptr;
        const std::uint32_t* texels = nullptr;  // its texels in the tint
        bool opaque = false;                    // all of them
        bool repeat = true;                     // wrap round the image, else clamp to its edge
        double s0 = 0, sx = 0, sy = 0, t0 = 0, tx = 0, ty = 0;
        std::uint32_t r = 255, g = 255, b = 255, a = 255;
        // A plain colour (no texture yet) as bytes.
        static Paint of(Color color);
    };

    Point toBuffer(Vec2 world) const;
    // outline_ made of the shape's points turned and moved, in buffer pixels.
    void place(const FilledPolygon& shape, Vec2 position, float rotation);
    // Runs of pixels whose centres are inside outline_ (non-zero winding), each pixel once.
    template <class Span>
    void scan(Span&& span);
    void paintSpan(int y, int x0, int x1, const Paint& paint);
    // The texture's texels times a tint, made once for each texture and tint.
    const std::uint32_t* tinted(const SdlTextures::Pixels& texture, std::uint32_t r,
                                std::uint32_t g, std::uint32_t b, std::uint32_t a);
    // A picture's texels with their colour times their opacity, made once for each picture.
    const std::uint32_t* premultiplied(const SdlTextures::Pixels& image);

    int size_;
    double left_ = 0.0, top_ = 0.0;
    float unit_ = 1.0f;
    std::vector<std::uint32_t> pixels_;
    std::vector<Point> outline_;
    std::vector<Edge> edges_;
    std::vector<const Edge*> active_;
    std::vector<Crossing> crossings_;
    struct Tinted {
        const SdlTextures::Pixels* texture = nullptr;
        std::uint32_t tint = 0;
        std::vector<std::uint32_t> texels;
    };
    static constexpr std::size_t kMostTinted = 24;
    std::vector<Tinted> tinted_;
    std::vector<Tinted> premultiplied_;  // tint unused
};

}  // namespace engine
