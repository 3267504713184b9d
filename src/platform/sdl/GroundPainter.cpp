#include "platform/sdl/GroundPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/media/FilledPolygon.h"
#include "platform/sdl/TiledMesh.h"

namespace engine {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr int kFraction = 16;  // bits below the texel in the fixed-point texel walk
constexpr std::int64_t kOne = std::int64_t{1} << kFraction;

std::uint32_t toByte(float v) {
    return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// a * b / 255, rounded.
std::uint32_t mul255(std::uint32_t a, std::uint32_t b) {
    const std::uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

// Straight colour (r, g, b) at opacity a over an opaque pixel.
std::uint32_t blend(std::uint32_t dst, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                    std::uint32_t a) {
    const std::uint32_t k = 255 - a;
    r = std::min(255u, mul255(r, a) + mul255((dst >> 16) & 0xFF, k));
    g = std::min(255u, mul255(g, a) + mul255((dst >> 8) & 0xFF, k));
    b = std::min(255u, mul255(b, a) + mul255(dst & 0xFF, k));
    return 0xFF000000u | r << 16 | g << 8 | b;
}

// A texel coordinate in fixed point, within 0..size texels when it wraps round.
std::int64_t fixedTexel(double texel, int size, bool repeat) {
    if (repeat) texel -= std::floor(texel / size) * size;
    const auto fixed = static_cast<std::int64_t>(std::floor(texel * static_cast<double>(kOne)));
    if (!repeat) return fixed;
    const std::int64_t whole = static_cast<std::int64_t>(size) << kFraction;
    return std::clamp<std::int64_t>(fixed, 0, whole - 1);
}

}  // namespace

GroundPainter::GroundPainter(int size)
    : size_(std::max(size, 1)),
      pixels_(static_cast<std::size_t>(size_) * static_cast<std::size_t>(size_), 0xFF000000u) {}

void GroundPainter::begin(double left, double top, float unit, Color background) {
    left_ = left;
    top_ = top;
    unit_ = unit;
    const std::uint32_t fill =
        0xFF000000u | toByte(background.r) << 16 | toByte(background.g) << 8 | toByte(background.b);
    std::fill(pixels_.begin(), pixels_.end(), fill);
}

GroundPainter::Point GroundPainter::toBuffer(Vec2 world) const {
    return {static_cast<double>(world.x) * unit_ - left_, -static_cast<double>(world.y) * unit_ - top_};
}

template <class Span>
void GroundPainter::scan(Span&& span) {
    edges_.clear();
    const std::size_t n = outline_.size();
    if (n < 3) return;
    int firstRow = size_, lastRow = -1;
    for (std::size_t i = 0; i < n; ++i) {
        Point a = outline_[i], b = outline_[(i + 1) % n];
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
            return;
        if (a.y == b.y) continue;
        int winding = 1;
        if (a.y > b.y) {
            std::swap(a, b);
            winding = -1;
        }
        // Rows whose centres lie in [a.y, b.y): an edge shared by two shapes gives each
        // pixel to exactly one of them.
        const double first = std::ceil(a.y - 0.5), last = std::ceil(b.y - 0.5) - 1.0;
        if (last < 0.0 || first > size_ - 1 || first > last) continue;
        Edge e;
        e.slope = (b.x - a.x) / (b.y - a.y);
        e.first = static_cast<int>(std::max(first, 0.0));
        e.last = static_cast<int>(std::min(last, static_cast<double>(size_ - 1)));
        e.x0 = a.x + (e.first + 0.5 - a.y) * e.slope;
        e.y0 = e.first;
        e.winding = winding;
        edges_.push_back(e);
        firstRow = std::min(firstRow, e.first);
        lastRow = std::max(lastRow, e.last);
    }
    std::sort(edges_.begin(), edges_.end(), [](const Edge& a, const Edge& b) { return a.first < b.first; });
    active_.clear();
    std::size_t next = 0;
    for (int y = firstRow; y <= lastRow; ++y) {
        while (next < edges_.size() && edges_[next].first == y) active_.push_back(&edges_[next++]);
        std::erase_if(active_, [y](const Edge* e) { return e->last < y; });
        crossings_.clear();
        for (const Edge* e : active_) crossings_.push_back({e->x0 + (y - e->y0) * e->slope, e->winding});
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
                const double to = std::min(std::ceil(c.x - 0.5), static_cast<double>(size_));
                if (to > from) span(y, static_cast<int>(from), static_cast<int>(to));
            }
        }
    }
}

void GroundPainter::paintSpan(int y, int x0, int x1, const Paint& paint) {
    std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size_);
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
    const double cx = x0 + 0.5, cy = y + 0.5;
    std::int64_t s = fixedTexel(paint.s0 + paint.sx * cx + paint.sy * cy, w, paint.repeat);
    std::int64_t t = fixedTexel(paint.t0 + paint.tx * cx + paint.ty * cy, h, paint.repeat);
    const auto ds = static_cast<std::int64_t>(std::llround(paint.sx * static_cast<double>(kOne)));
    const auto dt = static_cast<std::int64_t>(std::llround(paint.tx * static_cast<double>(kOne)));
    const std::int64_t wide = static_cast<std::int64_t>(w) << kFraction;
    const std::int64_t high = static_cast<std::int64_t>(h) << kFraction;
    // A texel step of a whole image or more (a texture far smaller than a pixel): each
    // pixel's texel found afresh.
    const bool far = std::abs(ds) >= wide || std::abs(dt) >= high;
    const bool plain = paint.r == 255 && paint.g == 255 && paint.b == 255;
    const bool solid = texture->opaque && paint.a == 255;
    const std::uint32_t* texels = texture->argb.data();
    for (int x = x0; x < x1; ++x) {
        int u, v;
        if (paint.repeat) {
            if (far) {
                s = fixedTexel(paint.s0 + paint.sx * (x + 0.5) + paint.sy * cy, w, true);
                t = fixedTexel(paint.t0 + paint.tx * (x + 0.5) + paint.ty * cy, h, true);
            }
            u = static_cast<int>(s >> kFraction);
            v = static_cast<int>(t >> kFraction);
        } else {
            u = static_cast<int>(std::clamp<std::int64_t>(s >> kFraction, 0, w - 1));
            v = static_cast<int>(std::clamp<std::int64_t>(t >> kFraction, 0, h - 1));
        }
        const std::uint32_t texel = texels[static_cast<std::size_t>(v) * static_cast<std::size_t>(w) +
                                           static_cast<std::size_t>(u)];
        if (solid && plain) {
            out[x] = texel | 0xFF000000u;
        } else {
            std::uint32_t r = (texel >> 16) & 0xFF, g = (texel >> 8) & 0xFF, b = texel & 0xFF;
            if (!plain) {
                r = mul255(r, paint.r);
                g = mul255(g, paint.g);
                b = mul255(b, paint.b);
            }
            const std::uint32_t a = solid ? 255 : mul255(texel >> 24, paint.a);
            if (a == 255)
                out[x] = 0xFF000000u | r << 16 | g << 8 | b;
            else if (a != 0)
                out[x] = blend(out[x], r, g, b, a);
        }
        s += ds;
        t += dt;
        if (paint.repeat && !far) {
            if (s >= wide) s -= wide;
            else if (s < 0) s += wide;
            if (t >= high) t -= high;
            else if (t < 0) t += high;
        }
    }
}

void GroundPainter::polygon(const FilledPolygon& shape, Vec2 position, float rotation,
                            const SdlTextures::Pixels* texture) {
    const auto& points = shape.points();
    if (shape.triangles().empty() || points.size() < 3) return;
    const Color color = shape.color();
    Paint paint;
    paint.r = toByte(color.r);
    paint.g = toByte(color.g);
    paint.b = toByte(color.b);
    paint.a = toByte(color.a);
    if (paint.a == 0) return;
    const double r = rotation * kDegToRad;
    const double c = std::cos(r), s = std::sin(r);
    outline_.clear();
    for (Vec2 v : points)
        outline_.push_back(toBuffer({static_cast<float>(position.x + v.x * c - v.y * s),
                                     static_cast<float>(position.y + v.x * s + v.y * c)}));
    if (texture != nullptr && !shape.texture().empty()) {
        paint.texture = texture;
        // The shape's own frame at buffer pixel (x, y): lx = lx0 + lxx x + lxy y, the same for ly.
        const double k = 1.0 / unit_;
        const double wx = left_ * k - position.x, wy = -top_ * k - position.y;
        const double lx0 = c * wx + s * wy, lxx = c * k, lxy = -s * k;
        const double ly0 = -s * wx + c * wy, lyx = -s * k, lyy = -c * k;
        const double w = texture->width, h = texture->height;
        const float tile = shape.textureScale();
        paint.repeat = TiledMesh::repeats(points, tile);
        if (paint.repeat) {
            // u along the shape's x, v down the image while the shape's y goes up.
            const double su = w / tile, sv = -h / tile;
            paint.s0 = lx0 * su, paint.sx = lxx * su, paint.sy = lxy * su;
            paint.t0 = ly0 * sv, paint.tx = lyx * sv, paint.ty = lyy * sv;
        } else {
            // Laid once over the shape's bounds.
            Vec2 lo = points[0], hi = points[0];
            for (Vec2 p : points) {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
            const double su = w / std::max(hi.x - lo.x, 1e-6f), sv = -h / std::max(hi.y - lo.y, 1e-6f);
            paint.s0 = (lx0 - lo.x) * su, paint.sx = lxx * su, paint.sy = lxy * su;
            paint.t0 = h + (ly0 - lo.y) * sv, paint.tx = lyx * sv, paint.ty = lyy * sv;
        }
    }
    scan([&](int y, int x0, int x1) { paintSpan(y, x0, x1, paint); });
}

void GroundPainter::fill(std::span<const Vec2> outline, Color color) {
    Paint paint;
    paint.r = toByte(color.r);
    paint.g = toByte(color.g);
    paint.b = toByte(color.b);
    paint.a = toByte(color.a);
    if (paint.a == 0) return;
    outline_.clear();
    for (Vec2 v : outline) outline_.push_back(toBuffer(v));
    scan([&](int y, int x0, int x1) { paintSpan(y, x0, x1, paint); });
}

void GroundPainter::image(const SdlTextures::Pixels& image, Vec2 position, float rotation, Vec2 size,
                          Color color) {
    const double w = static_cast<double>(size.x) * unit_, h = static_cast<double>(size.y) * unit_;
    if (!(w > 0.0 && h > 0.0) || !std::isfinite(w) || !std::isfinite(h) || image.width <= 0 ||
        image.height <= 0)
        return;
    const float tr = std::clamp(color.r, 0.0f, 1.0f), tg = std::clamp(color.g, 0.0f, 1.0f),
                tb = std::clamp(color.b, 0.0f, 1.0f), ta = std::clamp(color.a, 0.0f, 1.0f);
    if (ta <= 0.0f) return;
    const Point centre = toBuffer(position);
    const double reach = 0.5 * std::hypot(w, h) + 1.0;
    const int x0 = static_cast<int>(std::max(std::floor(centre.x - reach), 0.0));
    const int x1 = static_cast<int>(std::min(std::ceil(centre.x + reach), static_cast<double>(size_)));
    const int y0 = static_cast<int>(std::max(std::floor(centre.y - reach), 0.0));
    const int y1 = static_cast<int>(std::min(std::ceil(centre.y + reach), static_cast<double>(size_)));
    if (x0 >= x1 || y0 >= y1) return;
    // A pixel's place on the picture, in texels from its top-left texel's centre: turned
    // back by the sprite's turn (counter-clockwise on screen, where y runs down).
    const double r = rotation * kDegToRad;
    const double c = std::cos(r), s = std::sin(r);
    const int iw = image.width, ih = image.height;
    const double kx = iw / w, ky = ih / h;
    const double ux = c * kx, uy = -s * kx, vx = s * ky, vy = c * ky;
    const double u0 = iw * 0.5 - 0.5, v0 = ih * 0.5 - 0.5;
    const std::uint32_t* texels = image.argb.data();
    for (int y = y0; y < y1; ++y) {
        std::uint32_t* out = pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(size_);
        const double dy = y + 0.5 - centre.y;
        for (int x = x0; x < x1; ++x) {
            const double dx = x + 0.5 - centre.x;
            const double fu = u0 + dx * ux + dy * uy, fv = v0 + dx * vx + dy * vy;
            if (!(fu > -1.0 && fv > -1.0 && fu < iw && fv < ih)) continue;
            const int iu = static_cast<int>(std::floor(fu)), iv = static_cast<int>(std::floor(fv));
            const float au = static_cast<float>(fu - iu), av = static_cast<float>(fv - iv);
            // Weighted by opacity too, so clear texels lend no colour to the edge.
            float sa = 0.0f, sr = 0.0f, sg = 0.0f, sb = 0.0f;
            for (int k = 0; k < 4; ++k) {
                const int tu = iu + (k & 1), tv = iv + (k >> 1);
                if (tu < 0 || tv < 0 || tu >= iw || tv >= ih) continue;
                const std::uint32_t texel =
                    texels[static_cast<std::size_t>(tv) * static_cast<std::size_t>(iw) + static_cast<std::size_t>(tu)];
                const float weight = ((k & 1) != 0 ? au : 1.0f - au) * ((k >> 1) != 0 ? av : 1.0f - av);
                const float a = weight * static_cast<float>(texel >> 24);
                sa += a;
                sr += a * static_cast<float>((texel >> 16) & 0xFF);
                sg += a * static_cast<float>((texel >> 8) & 0xFF);
                sb += a * static_cast<float>(texel & 0xFF);
            }
            if (sa <= 0.0f) continue;
            // Premultiplied over the pixel: src + dst (1 - alpha).
            const float alpha = sa / 255.0f * ta;
            const float keep = 1.0f - alpha;
            const float pr = sr / 255.0f * tr * ta, pg = sg / 255.0f * tg * ta, pb = sb / 255.0f * tb * ta;
            const std::uint32_t dst = out[x];
            const auto channel = [keep](float premultiplied, std::uint32_t under) {
                return static_cast<std::uint32_t>(
                    std::clamp(premultiplied + static_cast<float>(under) * keep + 0.5f, 0.0f, 255.0f));
            };
            out[x] = 0xFF000000u | channel(pr, (dst >> 16) & 0xFF) << 16 |
                     channel(pg, (dst >> 8) & 0xFF) << 8 | channel(pb, dst & 0xFF);
        }
    }
}

}  // namespace engine
