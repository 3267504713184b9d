/*
 * Paints flat, textured and sprite shapes into a square buffer of opaque 32-bit pixels, without a
 * graphics device. A caller first sets the buffer's place and scale and fills it with the
 * background, then adds shapes from bottom to top. Polygons become an outline in buffer pixels,
 * which a scanline sweep cuts into horizontal spans for the span painter. Sprites are instead
 * sampled pixel by pixel through a turned-back mapping. The outline and sweep lists are members
 * reused between calls, and recoloured copies of images are kept, so one painter serves one thread
 * at a time.
 */
#include "platform/sdl/GroundPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/media/FilledPolygon.h"
#include "platform/sdl/TiledMesh.h"

namespace engine {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr int kFraction = 16;  // bits below the texel in the fixed-point texel walk
// One texel in fixed point, 65536. Shifting a coordinate right by kFraction gives the texel's
// index.
constexpr std::int64_t kOne = std::int64_t{1} << kFraction;

std::uint32_t toByte(float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// a * b / 255, rounded.
std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    // Divides by 255 without a division. 100 * 100 + 128 = 10128; adding 10128 >> 8 = 39 gives
    // 10167, and that >> 8 is 39, as 10000 / 255 = 39.2 rounds to. 255 times 255 stays 255.
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Straight colour (r, g, b) at opacity a over an opaque pixel.
std::uint32_t blend(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                    std::uint32_t a) {
    // The share the old pixel keeps. White at opacity 128 over black gives 128 in each channel.
    // The result is written with full opacity, since the buffer has no clear pixels.
    const std::uint32_t k = 255 - a;
    r = std::min(255u, mul255(r, a) + mul255((dst >> 16) & 0xFF, k));
    g = std::min(255u, mul255(g, a) + mul255((dst >> 8) & 0xFF, k));
    b = std::min(255u, mul255(b, a) + mul255(dst & 0xFF, k));
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// A texel coordinate in fixed point, wrapped round to within 0..size texels.
std::int64_t fixedTexel(double texel, int size) {
    // Taking away whole images with floor works for negative places too: with size 64, texel -1.5
    // becomes 62.5, which is 4096000 in fixed point.
    texel -= std::floor(texel / size) * size;
    const auto fixed = static_cast<std::int64_t>(std::floor(texel * static_cast<double>(kOne)));
    const std::int64_t whole = static_cast<std::int64_t>(size) << kFraction;
    // For a tiny negative texel the rounding above can give exactly size, one past the last texel;
    // the clamp keeps the index inside the image.
    return std::clamp<std::int64_t>(fixed, 0, whole - 1);
}

// Between two words channel by channel, `w` of 256 of the way to `b`: two channels at a
// time, each with room for its product.
std::uint32_t lerp(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    // The two weights add up to 256, so a channel's product is at most 255 * 256 and fits its 16
    // bits. From 100 to 200 with w = 64 it gives (100 * 192 + 200 * 64) >> 8 = 125.
    const std::uint32_t keep = 256 - w;
    const std::uint32_t rb = (((a & 0xFF00FFu) * keep + (b & 0xFF00FFu) * w) >> 8) & 0xFF00FFu;
    // Alpha and green are moved down by 8 before the product, which leaves them 8 bits higher
    // again. The mask is therefore enough, without a shift back.
    const std::uint32_t ag =
        (((a >> 8) & 0xFF00FFu) * keep + ((b >> 8) & 0xFF00FFu) * w) & 0xFF00FF00u;
    return rb | ag;
}

// A premultiplied colour over an opaque pixel. No channel can carry into the next: each
// is at most its opacity, and what is kept of the pixel at most the rest.
std::uint32_t over(std::uint32_t src, std::uint32_t dst) {
    const std::uint32_t keep = 255 - (src >> 24);
    if (keep == 0) return src;
    // Stretches 0..255 to 0..256 so that the division can be a shift: 255 becomes 256 and keeps
    // the pixel unchanged, while 127 stays 127. A black source of opacity 128 over a channel of
    // 200 leaves 200 * 127 >> 8 = 99.
    const std::uint32_t k = keep + (keep >> 7);  // of 256
    const std::uint32_t rb = (((dst & 0xFF00FFu) * k) >> 8) & 0xFF00FFu;
    const std::uint32_t g = (((dst & 0x00FF00u) * k) >> 8) & 0x00FF00u;
    return 0xFF000000u | ((src & 0xFFFFFFu) + (rb | g));
}

}  // namespace

// A size below 1 is raised to 1, so the buffer is never empty.
GroundPainter::GroundPainter(int size)
    : size_(std::max(size, 1)),
      pixels_(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0xFF000000u) {}

// Must come before the shapes of a new picture: toBuffer and the texture mapping use the place and
// scale set here. Filling with full opacity is also what blend() and over() rely on when they
// treat the pixel below as opaque.
void GroundPainter::begin(double left, double top, float unit, Color background) {
    left_ = left;
    top_ = top;
    unit_ = unit;
    const std::uint32_t fill =
        0xFF000000u | toByte(background.r) << 16 | toByte(background.g) << 8 | toByte(background.b);
    std::fill(pixels_.begin(), pixels_.end(), fill);
}

// Works in double because world pixels can be large while the buffer needs fractions. With unit
// 20, left 512 and top -256, world point (30, 10) lands at (600 - 512, -200 + 256) = (88, 56).
GroundPainter::Point GroundPainter::toBuffer(Vec2 world) const {
    return {static_cast<double>(world.x) * unit_ - left_,
            -static_cast<double>(world.y) * unit_ - top_};
}

// Sweeps outline_ row by row and calls span(y, x0, x1) for each inside run, x1 excluded. Inside
// means a winding number other than zero, so parts of an outline that overlap in the same
// direction form one run and a translucent colour is laid there only once. The outline closes
// itself from the last point to the first.
template <class Span>
void GroundPainter::scan(Span&& span) {
    edges_.clear();
    const std::size_t n = outline_.size();
    if (n < 3) return;
    // An empty range to begin with: if no edge reaches a row of the buffer, the sweep below does
    // not run.
    int firstRow = size_, lastRow = -1;
    for (std::size_t i = 0; i < n; ++i) {
        Point a = outline_[i], b = outline_[(i + 1) % n];
        // One point that is not finite drops the whole shape, before such a value could be turned
        // into a row number.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) ||
            !std::isfinite(b.y))
            return;
        // A level edge crosses no row, and its slope would divide by zero.
        if (a.y == b.y) continue;
        int winding = 1;
        // Edges are made to run downwards for the stepping; the winding remembers which way they
        // ran before.
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        // Rows whose centres lie in [a.y, b.y): an edge shared by two shapes gives each
        // pixel to exactly one of them.
        const double first = std::ceil(a.y - 0.5), last = std::ceil(b.y - 0.5) - 1.0;
        // Compared while still double, so edges far outside the buffer are gone before the casts
        // to int.
        if (last < 0.0 || first > size_ - 1 || first > last) continue;
        Edge e;
        e.slope = (b.x - a.x) / (b.y - a.y);
        e.first = static_cast<int>(std::max(first, 0.0));
        e.last = static_cast<int>(std::min(last, static_cast<double>(size_ - 1)));
        // Where the edge crosses the centre of its first row inside the buffer. For an edge that
        // starts above the buffer this already skips the rows cut off.
        e.x0 = a.x + (e.first + 0.5 - a.y) * e.slope;
        e.y0 = e.first;
        e.winding = winding;
        edges_.push_back(e);
        firstRow = std::min(firstRow, e.first);
        lastRow = std::max(lastRow, e.last);
    }
    // Sorted by first row, the edges can be taken up with one index that only moves forward.
    // active_ points into edges_, so nothing may be added to it from here on.
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.first < b.first; });
    active_.clear();
    std::size_t next = 0;
    for (int y = firstRow; y <= lastRow; ++y) {
        while (next < edges_.size() && edges_[next].first == y) active_.push_back(&edges_[next++]);
        std::erase_if(active_, [y](const Edge* e) { return e->last < y; });
        crossings_.clear();
        // Each crossing is worked out from the edge's own start rather than added up row by row,
        // so rounding errors do not grow down a long edge.
        for (const Edge* e : active_)
            crossings_.push_back({e->x0 + (y - e->y0) * e->slope, e->winding});
        std::sort(crossings_.begin(), crossings_.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int winding = 0;
        double start = 0.0;
        for (const Crossing& c : crossings_) {
            const int before = winding;
            winding += c.winding;
            if (before == 0 && winding != 0) {
                start = c.x;
            } else if (before != 0 && winding == 0) {
                // Pixels whose centres x + 0.5 lie in [start, c.x).
                const double from = std::max(std::ceil(start - 0.5), 0.0);
                // A run from 2.3 to 5.5 fills from ceil(1.8) = 2 up to but not including ceil(5.0)
                // = 5. A run that begins at 5.5 then starts with pixel 5, so touching runs share
                // none.
                const double to = std::min(std::ceil(c.x - 0.5), static_cast<double>(size_));
                if (to > from) span(y, static_cast<int>(from), static_cast<int>(to));
            }
        }
    }
}

namespace {

// Steps of `step` from `at` that stay within 0..end (at least one: `at` is within).
std::int64_t stepsWithin(std::int64_t at, std::int64_t step, std::int64_t end) {
    // From 10 in steps of 4 below 20 it gives (20 - 1 - 10) / 4 + 1 = 3: the places 10, 14 and 18.
    if (step > 0) return (end - 1 - at) / step + 1;
    // Downwards 0 itself still counts: from 10 in steps of -4 it gives 10 / 4 + 1 = 3, the places
    // 10, 6 and 2.
    if (step < 0) return at / -step + 1;
    // A coordinate that stands still sets no limit, so the other one or the pixel count decides
    // the run.
    return std::numeric_limits<std::int64_t>::max();
}

// One row of texels into `out`, stepping through the image in fixed point and wrapping
// round it (each step less than the image): copied when the texels are opaque, else
// blended at their own opacity. Between two wraps the walk needs no test.
template <bool opaque>
void texelRow(std::uint32_t* out, std::int64_t count, const std::uint32_t* texels, int width,
              std::int64_t wide, std::int64_t high, std::int64_t s, std::int64_t t, std::int64_t ds,
              std::int64_t dt) {
    // Each round paints up to the next wrap in either direction. A run is at least one pixel
    // because s and t begin inside the image, so the loop comes to an end.
    while (count > 0) {
        const std::int64_t run =
            std::min({count, stepsWithin(s, ds, wide), stepsWithin(t, dt, high)});
        for (std::int64_t i = 0; i < run; ++i, s += ds, t += dt) {
            const std::uint32_t texel =
                texels[static_cast<std::size_t>(t >> kFraction) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(s >> kFraction)];
            if constexpr (opaque) {
                out[i] = texel | 0xFF000000u;
            } else {
                const std::uint32_t a = texel >> 24;
                if (a == 255)
                    out[i] = texel;
                else if (a != 0)
                    out[i] =
                        blend(out[i], (texel >> 16) & 0xFF, (texel >> 8) & 0xFF, texel & 0xFF, a);
            }
        }
        out += run;
        count -= run;
        // A run goes at most one step past the border, and a step is shorter than the image, so
        // adding or taking away one image width is enough.
        if (s >= wide)
            s -= wide;
        else if (s < 0)
            s += wide;
        if (t >= high)
            t -= high;
        else if (t < 0)
            t += high;
    }
}

}  // namespace

// Gives the texels multiplied by a tint, from a kept copy where there is one. The pointer holds
// only until the next call, which may empty the list; polygon() uses it up before then.
const std::uint32_t* GroundPainter::tinted(const SdlTextures::Pixels& texture, std::uint32_t r,
                                           std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    // A full white tint changes nothing, so the image's own texels serve without a copy.
    if (r == 255 && g == 255 && b == 255 && a == 255) return texture.argb.data();
    const std::uint32_t tint = a << 24 | r << 16 | g << 8 | b;
    for (const Tinted& t : tinted_)
        if (t.texture == &texture && t.tint == tint) return t.texels.data();
    // A track has a few textures in a few tints each; should there be many, start again.
    if (tinted_.size() >= kMostTinted) tinted_.clear();
    Tinted& made = tinted_.emplace_back();
    // The copy is found again by the image's address and tint, not its contents, so an image's
    // texels must not change while it is in use here.
    made.texture = &texture;
    made.tint = tint;
    made.texels.resize(texture.argb.size());
    for (std::size_t i = 0; i < texture.argb.size(); ++i) {
        const std::uint32_t texel = texture.argb[i];
        // Opacity is scaled like the colours, but the colours are not multiplied by it: the span
        // painter blends straight colour.
        made.texels[i] = mul255(texel >> 24, a) << 24 | mul255((texel >> 16) & 0xFF, r) << 16 |
                         mul255((texel >> 8) & 0xFF, g) << 8 | mul255(texel & 0xFF, b);
    }
    return made.texels.data();
}

// Paints pixels x0 to x1 - 1 of row y, which the caller has already clipped to the buffer. It
// takes the cheapest way that fits: a plain fill, a blend, a fixed-point walk over a repeating
// texture, or a separate lookup for each pixel.
void GroundPainter::paintSpan(int y, int x0, int x1, const Paint& paint) {
    std::uint32_t* out =
        pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size_);
    const SdlTextures::Pixels* texture = paint.texture;
    if (texture == nullptr) {
        if (paint.a == 0) return;
        if (paint.a == 255) {
            std::fill(out + x0, out + x1, 0xFF000000u | paint.r << 16 | paint.g << 8 | paint.b);
            return;
        }
        for (int x = x0; x < x1; ++x) out[x] = blend(out[x], paint.r, paint.g, paint.b, paint.a);
        return;
    }
    const int w = texture->width, h = texture->height;
    const double cy = y + 0.5;
    // Along a row only x changes, so sx and tx are the whole step. Half a texel a pixel is 32768
    // in fixed point.
    const auto ds = static_cast<std::int64_t>(std::llround(paint.sx * static_cast<double>(kOne)));
    const auto dt = static_cast<std::int64_t>(std::llround(paint.tx * static_cast<double>(kOne)));
    const std::int64_t wide = static_cast<std::int64_t>(w) << kFraction;
    const std::int64_t high = static_cast<std::int64_t>(h) << kFraction;
    // The walk corrects a wrap by one image at most, so a step as long as the image or longer has
    // to take the slower way.
    if (!paint.repeat || std::abs(ds) >= wide || std::abs(dt) >= high) {
        // Each pixel's texel found afresh: a texture laid once and clamped at its edges,
        // or one repeating more than once a pixel.
        for (int x = x0; x < x1; ++x) {
            const double cx = x + 0.5;
            const double fs = std::floor(paint.s0 + paint.sx * cx + paint.sy * cy);
            const double ft = std::floor(paint.t0 + paint.tx * cx + paint.ty * cy);
            // A texel of -1 in an image 64 wide becomes -1 + 64 = 63 when repeating; otherwise the
            // clamp below holds it at 0.
            const double u = paint.repeat ? fs - std::floor(fs / w) * w : fs;
            const double v = paint.repeat ? ft - std::floor(ft / h) * h : ft;
            const std::uint32_t texel =
                paint.texels[static_cast<std::size_t>(std::clamp(v, 0.0, h - 1.0)) *
                                 static_cast<std::size_t>(w) +
                             static_cast<std::size_t>(std::clamp(u, 0.0, w - 1.0))];
            const std::uint32_t a = texel >> 24;
            if (paint.opaque || a == 255)
                out[x] = texel | 0xFF000000u;
            else if (a != 0)
                out[x] = blend(out[x], (texel >> 16) & 0xFF, (texel >> 8) & 0xFF, texel & 0xFF, a);
        }
        return;
    }
    // Sampling at the pixel's centre matches the centre rule scan() uses to choose the pixels.
    const double cx = x0 + 0.5;
    const std::int64_t s = fixedTexel(paint.s0 + paint.sx * cx + paint.sy * cy, w);
    const std::int64_t t = fixedTexel(paint.t0 + paint.tx * cx + paint.ty * cy, h);
    if (paint.opaque)
        texelRow<true>(out + x0, x1 - x0, paint.texels, w, wide, high, s, t, ds, dt);
    else
        texelRow<false>(out + x0, x1 - x0, paint.texels, w, wide, high, s, t, ds, dt);
}

// Leaves the shape's turned and moved points in outline_, in buffer pixels. covers(), polygon()
// and fill() all write that list, so each of them has to fill it before using it.
void GroundPainter::place(const FilledPolygon& shape, Vec2 position, float rotation) {
    const double r = rotation * kDegToRad;
    const double c = std::cos(r), s = std::sin(r);
    outline_.clear();
    for (Vec2 v : shape.points())
        outline_.push_back(toBuffer({static_cast<float>(position.x + v.x * c - v.y * s),
                                     static_cast<float>(position.y + v.x * s + v.y * c)}));
}

// True when no edge comes into the square and the square's middle lies inside the outline: with no
// edge in between, the whole square is then inside. An edge that merely touches the border gives
// false, which costs the caller some extra painting but never leaves a gap.
bool GroundPainter::covers(const FilledPolygon& shape, Vec2 position, float rotation) {
    if (shape.triangles().empty() || shape.points().size() < 3) return false;
    place(shape, position, rotation);
    const double side = size_;
    const std::size_t n = outline_.size();
    int winding = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point a = outline_[i], b = outline_[(i + 1) % n];
        // Does the edge reach into the square? (Clipped to it, Liang-Barsky.)
        double enter = 0.0, leave = 1.0;
        const double d[2] = {b.x - a.x, b.y - a.y}, p[2] = {a.x, a.y};
        bool outside = false;
        for (int k = 0; k < 2 && !outside; ++k) {
            // An edge level or upright in this direction would divide by almost zero. It either
            // lies within the strip for its whole length or misses it.
            if (std::abs(d[k]) < 1e-12) {
                outside = p[k] < 0.0 || p[k] > side;
                continue;
            }
            // The part of the edge inside the strip, as fractions of its length. With side 256, x
            // going from -100 to -10 enters at 100 / 90 = 1.11, beyond the edge's end at 1, so the
            // edge stays outside.
            double t0 = (0.0 - p[k]) / d[k], t1 = (side - p[k]) / d[k];
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            outside = enter > leave;
        }
        if (!outside) return false;
        // Winding round the square's middle, along a ray to the right.
        const double my = side * 0.5;
        // One end counts as on the line and the other does not, so a corner exactly on the ray is
        // not counted twice.
        if ((a.y <= my) != (b.y <= my)) {
            const double x = a.x + (my - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x > side * 0.5) winding += b.y > a.y ? 1 : -1;
        }
    }
    return winding != 0;
}

GroundPainter::Paint GroundPainter::Paint::of(Color color) {
    Paint paint;
    paint.r = toByte(color.r);
    paint.g = toByte(color.g);
    paint.b = toByte(color.b);
    paint.a = toByte(color.a);
    return paint;
}

void GroundPainter::polygon(const FilledPolygon& shape, Vec2 position, float rotation,
                            const SdlTextures::Pixels* texture) {
    const auto& points = shape.points();
    if (shape.triangles().empty() || points.size() < 3) return;
    Paint paint = Paint::of(shape.color());
    // A shape with no opacity changes no pixel, so neither the outline nor a tinted copy is made.
    if (paint.a == 0) return;
    place(shape, position, rotation);
    const double r = rotation * kDegToRad;
    const double c = std::cos(r), s = std::sin(r);
    if (texture != nullptr && !shape.texture().empty()) {
        paint.texture = texture;
        // The shape's colour is worked into these texels, so the span painter does not apply it
        // again.
        paint.texels = tinted(*texture, paint.r, paint.g, paint.b, paint.a);
        // Both the image and the colour must be opaque before pixels may be copied without
        // blending.
        paint.opaque = texture->opaque && paint.a == 255;
        // The shape's own frame at buffer pixel (x, y): lx = lx0 + lxx x + lxy y, the same for ly.
        const double k = 1.0 / unit_;
        // The buffer's corner in world units, measured from the shape's position; then the shape's
        // turn is undone. With unit 20 and no rotation, one pixel to the right adds 0.05 to lx and
        // one pixel down takes 0.05 from ly.
        const double wx = left_ * k - position.x, wy = -top_ * k - position.y;
        const double lx0 = c * wx + s * wy, lxx = c * k, lxy = -s * k;
        const double ly0 = -s * wx + c * wy, lyx = -s * k, lyy = -c * k;
        const double w = texture->width, h = texture->height;
        const float tile = shape.textureScale();
        paint.repeat = TiledMesh::repeats(points, tile);
        if (paint.repeat) {
            // u along the shape's x, v down the image while the shape's y goes up.
            const double su = w / tile, sv = -h / tile;
            // An image 128 texels wide on a tile of 4 units gives 32 texels a unit; at 20 pixels a
            // unit and no rotation the step sx is 32 / 20 = 1.6 texels.
            paint.s0 = lx0 * su, paint.sx = lxx * su, paint.sy = lxy * su;
            paint.t0 = ly0 * sv, paint.tx = lyx * sv, paint.ty = lyy * sv;
        } else {
            // Laid once over the shape's bounds.
            Vec2 lo = points[0], hi = points[0];
            for (Vec2 p : points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            // The small minimum keeps a shape without width or height from dividing by zero.
            const double su = w / std::max(hi.x - lo.x, 1e-6f),
                         sv = -h / std::max(hi.y - lo.y, 1e-6f);
            paint.s0 = (lx0 - lo.x) * su, paint.sx = lxx * su, paint.sy = lxy * su;
            // The lowest point of the shape gets the bottom of the image and the highest gets 0.
            // With h 64 and y from 0 to 2, sv is -32: y 2 gives 0 and y 0 gives 64, which the span
            // painter clamps to row 63.
            paint.t0 = h + (ly0 - lo.y) * sv, paint.tx = lyx * sv, paint.ty = lyy * sv;
        }
    }
    scan([&](int y, int x0, int x1) { paintSpan(y, x0, x1, paint); });
}

// Takes points already in world places, unlike polygon(), which turns and moves the shape's own
// points first.
void GroundPainter::fill(std::span<const Vec2> outline, Color color) {
    const Paint paint = Paint::of(color);
    if (paint.a == 0) return;
    outline_.clear();
    for (Vec2 v : outline) outline_.push_back(toBuffer(v));
    scan([&](int y, int x0, int x1) { paintSpan(y, x0, x1, paint); });
}

// Keeps one copy of an image with its colours multiplied by their opacity, so that clear texels
// weigh nothing when neighbours are mixed. Red 200 at opacity 128 becomes 100. Tints are not part
// of it; image() applies them pixel by pixel, so one copy serves sprites of any colour.
const std::uint32_t* GroundPainter::premultiplied(const SdlTextures::Pixels& image) {
    for (const Tinted& p : premultiplied_)
        if (p.texture == &image) return p.texels.data();
    Tinted& made = premultiplied_.emplace_back();
    made.texture = &image;
    made.texels.resize(image.argb.size());
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const std::uint32_t texel = image.argb[i], a = texel >> 24;
        made.texels[i] = a << 24 | mul255((texel >> 16) & 0xFF, a) << 16 |
                         mul255((texel >> 8) & 0xFF, a) << 8 | mul255(texel & 0xFF, a);
    }
    return made.texels.data();
}

// Paints a turned and scaled picture by going the other way: for each buffer pixel it finds the
// place on the picture and mixes the four texels round it. Pixels past the border mix with clear
// texels, which gives the picture a soft edge.
void GroundPainter::image(const SdlTextures::Pixels& image, Vec2 position, float rotation,
                          Vec2 size, Color color) {
    const double w = static_cast<double>(size.x) * unit_, h = static_cast<double>(size.y) * unit_;
    // The comparison is negated so that a size that is not a number is refused too.
    if (!(w > 0.0 && h > 0.0) || !std::isfinite(w) || !std::isfinite(h) || image.width <= 0 ||
        image.height <= 0)
        return;
    const std::uint32_t tr = toByte(color.r), tg = toByte(color.g), tb = toByte(color.b),
                        ta = toByte(color.a);
    if (ta == 0) return;
    const Point centre = toBuffer(position);
    // Half the diagonal, so the circle holds the picture at any rotation, and one pixel for the
    // soft edge. 30 x 40 pixels reach 25 + 1 = 26.
    const double reach = 0.5 * std::hypot(w, h) + 1.0;
    const int y0 = static_cast<int>(std::max(std::floor(centre.y - reach), 0.0));
    const int y1 =
        static_cast<int>(std::min(std::ceil(centre.y + reach), static_cast<double>(size_)));
    const double left = std::max(std::floor(centre.x - reach), 0.0);
    const double right = std::min(std::ceil(centre.x + reach), static_cast<double>(size_));
    if (left >= right || y0 >= y1) return;
    // A pixel's place on the picture, in texels from its top-left texel's centre: turned
    // back by the sprite's turn (counter-clockwise on screen, where y runs down).
    const double r = rotation * kDegToRad;
    const double c = std::cos(r), s = std::sin(r);
    const int iw = image.width, ih = image.height;
    const double kx = iw / w, ky = ih / h;
    const double ux = c * kx, uy = -s * kx, vx = s * ky, vy = c * ky;
    // The picture's middle counted from texel centres: with 64 texels it is 31.5, halfway between
    // texels 31 and 32.
    const double u0 = iw * 0.5 - 0.5, v0 = ih * 0.5 - 0.5;
    const std::uint32_t* texels = premultiplied(image);
    const auto fixed = [](double v) {
        return static_cast<std::int64_t>(std::floor(v * static_cast<double>(kOne)));
    };
    const std::int64_t dU = fixed(ux), dV = fixed(vx);
    const std::int64_t lowest = -kOne, wide = static_cast<std::int64_t>(iw) << kFraction,
                       high = static_cast<std::int64_t>(ih) << kFraction;
    const auto texel = [&](int u, int v) -> std::uint32_t {
        if (u < 0 || v < 0 || u >= iw || v >= ih) return 0;  // clear beyond the picture
        return texels[static_cast<std::size_t>(v) * static_cast<std::size_t>(iw) +
                      static_cast<std::size_t>(u)];
    };
    const bool untinted = tr == 255 && tg == 255 && tb == 255 && ta == 255;
    const bool shade = tr == 0 && tg == 0 && tb == 0;  // a shadow: only how much it darkens
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* out =
            pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size_);
        const double dy = y + 0.5 - centre.y;
        // Along the row the place moves straight: only the pixels whose place can fall on the
        // picture are visited.
        const double au = u0 + (0.5 - centre.x) * ux + dy * uy,
                     av = v0 + (0.5 - centre.x) * vx + dy * vy;
        double from = left, to = right;
        // Narrows from and to to the pixels where start + step * x can lie between -1 and limit.
        // With start -5, step 0.5 and limit 16 the ends are 8 and 42, so pixels 8 to 42 are
        // visited. Rounding outwards may let in one too many, which the test in the pixel loop
        // drops.
        const auto within = [&](double start, double step, double limit) {
            if (std::abs(step) < 1e-12) {
                // The place does not change along this row, so the row is either kept whole or
                // emptied.
                if (!(start > -1.0 && start < limit)) to = from;
                return;
            }
            const double a = (-1.0 - start) / step, b = (limit - start) / step;
            from = std::max(from, std::floor(std::min(a, b)));
            to = std::min(to, std::ceil(std::max(a, b)) + 1.0);
        };
        within(au, ux, iw);
        within(av, vx, ih);
        if (from >= to) continue;
        const int x0 = static_cast<int>(from), x1 = static_cast<int>(to);
        // Begun afresh from the exact place on each row, so the rounding of dU and dV adds up over
        // one row at most.
        std::int64_t fu = fixed(au + x0 * ux), fv = fixed(av + x0 * vx);
        for (int x = x0; x < x1; ++x, fu += dU, fv += dV) {
            if (fu <= lowest || fv <= lowest || fu >= wide || fv >= high) continue;
            // The shift rounds down for negative places too: a quarter texel left of the picture
            // gives index -1, and its weight below is 192 of 256 towards texel 0.
            const int iu = static_cast<int>(fu >> kFraction),
                      iv = static_cast<int>(fv >> kFraction);
            const auto wu = static_cast<std::uint32_t>((fu >> 8) & 0xFF),
                       wv = static_cast<std::uint32_t>((fv >> 8) & 0xFF);
            // Between the four texels round the place, premultiplied, so clear texels lend
            // no colour to the edge.
            std::uint32_t t00, t10, t01, t11;
            // With all four texels inside the picture they can be read directly; only the rim
            // needs the checked lookup.
            if (iu >= 0 && iv >= 0 && iu + 1 < iw && iv + 1 < ih) {
                const std::uint32_t* at =
                    texels + static_cast<std::size_t>(iv) * static_cast<std::size_t>(iw) +
                    static_cast<std::size_t>(iu);
                t00 = at[0];
                t10 = at[1];
                t01 = at[iw];
                t11 = at[iw + 1];
            } else {
                t00 = texel(iu, iv);
                t10 = texel(iu + 1, iv);
                t01 = texel(iu, iv + 1);
                t11 = texel(iu + 1, iv + 1);
            }
            std::uint32_t src = lerp(lerp(t00, t10, wu), lerp(t01, t11, wu), wv);
            if (shade) {
                // Black stays black under any mixing, so only the opacity has to be worked out.
                src = mul255(src >> 24, ta) << 24;
            } else if (!untinted) {
                // The colours are already multiplied by the texel's opacity, so they need the tint
                // and then the sprite's own opacity. That keeps each channel no greater than the
                // opacity, which over() depends on.
                src = mul255(src >> 24, ta) << 24 |
                      mul255(mul255((src >> 16) & 0xFF, tr), ta) << 16 |
                      mul255(mul255((src >> 8) & 0xFF, tg), ta) << 8 |
                      mul255(mul255(src & 0xFF, tb), ta);
            }
            if ((src >> 24) == 0) continue;
            out[x] = over(src, out[x]);
        }
    }
}

}  // namespace engine
