#include "assetgen/IconArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assetgen/Canvas.h"
#include "assetgen/CarArt.h"
#include "assetgen/TextureArt.h"

namespace assetgen {

namespace {

constexpr int kMaster = 512;
constexpr float kPi = std::numbers::pi_v<float>;

Pixel lerp(const Pixel& a, const Pixel& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Bilinear sample of a premultiplied picture; clear outside it.
Pixel sample(const Image& img, float x, float y) {
    auto at = [&](int px, int py) {
        if (px < 0 || py < 0 || px >= img.width() || py >= img.height()) return Pixel{};
        return img.at(px, py);
    };
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    return lerp(lerp(at(x0, y0), at(x0 + 1, y0), tx), lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx),
                ty);
}

// `img` turned by `degrees` (clockwise on screen) and scaled, centred in a canvas-sized
// picture at (cx, cy).
Image turned(const Image& img, float degrees, float scale, float cx, float cy, int canvas) {
    Image out(canvas, canvas);
    const float a = degrees * kPi / 180.0f, c = std::cos(a), s = std::sin(a);
    const float hw = static_cast<float>(img.width()) / 2.0f,
                hh = static_cast<float>(img.height()) / 2.0f;
    for (int y = 0; y < canvas; ++y)
        for (int x = 0; x < canvas; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - cx) / scale;
            const float dy = (static_cast<float>(y) + 0.5f - cy) / scale;
            // Undo the turn: rotate by -a.
            out.at(x, y) = sample(img, c * dx + s * dy + hw, -s * dx + c * dy + hh);
        }
    return out;
}

// Area average of a square picture down to `size` (a divisor or not).
Image averagedDown(const Image& src, int size) {
    Image out(size, size);
    const float step = static_cast<float>(src.width()) / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int x0 = static_cast<int>(static_cast<float>(x) * step),
                      x1 = static_cast<int>(static_cast<float>(x + 1) * step);
            const int y0 = static_cast<int>(static_cast<float>(y) * step),
                      y1 = static_cast<int>(static_cast<float>(y + 1) * step);
            Pixel sum;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const Pixel& p = src.at(sx, sy);
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, sum.a += p.a;
                }
            const float n = static_cast<float>((x1 - x0) * (y1 - y0));
            out.at(x, y) = {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
        }
    return out;
}

Image master() {
    const auto textures = drawTextures();
    const Image* asphalt = nullptr;
    for (const auto& t : textures)
        if (t.name == "asphalt") asphalt = &t.image;
    const float m = static_cast<float>(kMaster);
    const Region tile = roundedRect(m * 0.04f, m * 0.04f, m * 0.96f, m * 0.96f, m * 0.19f);

    Canvas ground(kMaster, kMaster, 2);
    // Asphalt, lit from the top left; its grain at twice the race's scale reads when small.
    ground.fill(tile, [&](float x, float y) {
        const Pixel& p = asphalt->at(static_cast<int>(x / 2.0f) % asphalt->width(),
                                     static_cast<int>(y / 2.0f) % asphalt->height());
        const float light = 1.25f - 0.45f * (x + y) / (2.0f * m);
        return Color{p.r * light, p.g * light, p.b * light, 1.0f};
    });
    // The car goes up and to the right round a bend whose centre is the tile's bottom
    // right corner, the kerb on the inside of it.
    const Vec2 bend{m * 0.96f, m * 0.96f};
    const float lane = m * 0.62f;
    const Region kerb = intersect(tile, ring(bend, m * 0.34f, m * 0.25f));
    ground.fill(kerb, [&](float x, float y) {
        const float angle = std::atan2(bend.y - y, bend.x - x);
        const bool red = static_cast<int>(angle / (kPi / 12.0f)) % 2 == 0;
        return red ? Color{0.86f, 0.12f, 0.10f, 1.0f} : Color{0.95f, 0.95f, 0.93f, 1.0f};
    });
    // Skid marks behind it, where the rear wheels slid wide of the lane.
    const Color skid{0.02f, 0.02f, 0.02f, 0.6f};
    for (const float wide : {0.02f, 0.13f}) {
        Region marks;
        auto at = [&](float degrees) {
            const float a = degrees * kPi / 180.0f, r = lane + m * wide;
            return Vec2{bend.x + r * std::cos(a), bend.y + r * std::sin(a)};
        };
        constexpr int kPieces = 12;
        for (int i = 0; i < kPieces; ++i) {
            const float d0 = 150.0f + 66.0f * static_cast<float>(i) / kPieces;
            const Region piece = capsule(at(d0), at(d0 + 66.0f / kPieces),
                                         m * (0.016f + 0.004f * static_cast<float>(i) / kPieces));
            marks = i == 0 ? piece : unite(marks, piece);
        }
        ground.fill(intersect(tile, marks), skid);
    }
    Image icon = ground.resolve();
    // The car, with its own soft shadow, sliding: its nose turned into the bend, 40 degrees
    // off the way it goes.
    const Image car = drawCar(0).image;
    const float heading = 225.0f * kPi / 180.0f;
    const Vec2 centre{bend.x + lane * std::cos(heading), bend.y + lane * std::sin(heading)};
    const Image drift = turned(car, 45.0f + 40.0f, m * 0.56f / static_cast<float>(car.height()),
                               centre.x, centre.y, kMaster);
    icon.drawOver(drift);
    return icon;
}

}  // namespace

Image drawIcon(int size) {
    static const Image big = master();
    if (size == kMaster) return big;
    return averagedDown(big, std::clamp(size, 1, kMaster));
}

}  // namespace assetgen
