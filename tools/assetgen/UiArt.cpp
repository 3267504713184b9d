/*
 * Draws the interface pictures in code and wraps each as a named SpriteArt. Most are shapes filled
 * on a Canvas from back to front, outline, body, then highlight, which is resolved to an Image and
 * given a soft drop shadow. The checker, skid mark, puff and spark are computed pixel by pixel
 * instead. Coordinates are pixels with y growing downwards, and light falls from above throughout,
 * so gradients run from light to dark and shadows drop below. drawUi calls the drawing functions
 * and sets the names and nine-slice borders.
 */
#include "assetgen/UiArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assetgen/Canvas.h"
#include "assetgen/Noise.h"

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kInk{0.08f, 0.07f, 0.06f, 1.0f};
const Color kWhite{0.98f, 0.98f, 0.97f, 1.0f};

// Every interface sprite shares one scale, so its world size follows from its pixels: a 128-pixel
// pedal is 2 units wide.
SpriteArt uiSprite(const char* name, Image image, int border = 0) {
    SpriteArt art;
    art.name = name;
    art.pixelsPerUnit = 64.0f;
    art.image = std::move(image);
    art.border = border;
    return art;
}

// The result keeps the size of the art, so a shadow has only the margin the drawing leaves around
// itself. Keep that margin when moving or enlarging a shape, or the shadow is cut at the edge. The
// shadow goes down first and the art over it.
Image withShadow(const Image& art, float blur, int dx, int dy, float opacity) {
    Image out(art.width(), art.height());
    out.drawOver(art.shadow(blur, {0, 0, 0, 1}, opacity), dx, dy);
    out.drawOver(art);
    return out;
}

// A five-pointed star with bevelled facets: each tip lit or shaded by its facing.
Image star(bool full) {
    constexpr int kSize = 96;
    Canvas canvas(kSize, kSize);
    const Vec2 c{48.0f, 50.0f};
    // A larger star in a dark tone lies beneath; the facets reach only to 40 of its 46 pixels, and
    // what stays uncovered is the outline.
    canvas.fill(polygon(starPoints(c, 46.0f, 21.0f, 5)),
                full ? Color{0.45f, 0.25f, 0.02f, 1} : Color{0.24f, 0.26f, 0.31f, 1});
    // The empty star is opaque and a light slate grey: it reads as "still to win" on the
    // white track card and on the dark results panel alike, and hides a star drawn under it.
    const auto tips = starPoints(c, 40.0f, 17.5f, 5);
    const Color lit = full ? Color{1.0f, 0.93f, 0.45f, 1} : Color{0.70f, 0.72f, 0.77f, 1};
    const Color dark = full ? Color{0.93f, 0.58f, 0.05f, 1} : Color{0.50f, 0.52f, 0.58f, 1};
    // One triangle for each edge of the outline, from the centre to two neighbouring points; the
    // modulo closes the last edge back to the first point.
    for (std::size_t i = 0; i < tips.size(); ++i) {
        const Vec2 a = tips[i], b = tips[(i + 1) % tips.size()];
        const Vec2 mid = (a + b) * 0.5f - c;
        // Compares the facet's direction with the unit vector (0.6, 0.8), which points down and to
        // the right, away from the light. A facet facing straight up gets 0.5 + 0.5 * 0.8 = 0.9,
        // one facing right 0.2. The clamp only catches rounding.
        const float facing =
            std::clamp(0.5f - 0.5f * (mid.x * 0.6f + mid.y * 0.8f) / mid.length(), 0.0f, 1.0f);
        canvas.fill(polygon({c, a, b}), mix(dark, lit, facing));
    }
    if (full) canvas.fill(ellipse({c.x - 9, c.y - 12}, 6.0f, 3.5f), Color{1, 1, 1, 0.55f});
    return withShadow(canvas.resolve(), 2.0f, 1, 3, 0.45f);
}

Image lock() {
    constexpr int kSize = 96;
    Canvas canvas(kSize, kSize);
    // Shackle: the upper half of a thick ring with legs down into the body.
    const Vec2 top{48.0f, 38.0f};
    // The ring spans 13 to 23 pixels from x = 48, so its arms stand at 25 to 35 and 61 to 71,
    // exactly where the legs continue. Moving or resizing the ring means moving the legs too. They
    // run down to y = 52, below the body's top edge at 46, and the body painted afterwards hides
    // their ends.
    const Region shackle = unite(
        intersect(ring(top, 23.0f, 13.0f),
                  Region{0, 0, 96, 38, [](float, float y) { return y <= 38.0f; }}),
        unite(Region{25, 38, 35, 52,
                     [](float x, float y) { return x >= 25 && x <= 35 && y >= 38 && y <= 52; }},
              Region{61, 38, 71, 52,
                     [](float x, float y) { return x >= 61 && x <= 71 && y >= 38 && y <= 52; }}));
    canvas.fill(shackle, linearGradient({25, 0}, Color{0.85f, 0.86f, 0.90f, 1}, {71, 0},
                                        Color{0.45f, 0.47f, 0.52f, 1}));
    canvas.fill(roundedRect(16, 46, 80, 90, 9), Color{0.40f, 0.24f, 0.02f, 1});
    canvas.fill(roundedRect(18, 48, 78, 88, 7.5f),
                linearGradient({0, 48}, Color{1.0f, 0.84f, 0.30f, 1}, {0, 88},
                               Color{0.86f, 0.55f, 0.06f, 1}));
    canvas.fill(roundedRect(20, 50, 76, 56, 3), Color{1, 1, 1, 0.35f});
    // The keyhole is a circle and a widening slot that overlap by a few pixels, so no gap shows
    // between them.
    canvas.fill(circle({48, 64}, 6.0f), kInk);
    canvas.fill(polygon({{45, 66}, {51, 66}, {53, 79}, {43, 79}}), kInk);
    return withShadow(canvas.resolve(), 2.0f, 1, 3, 0.45f);
}

// A round touch control: dark glass disc with a coloured rim.
void drawDisc(Canvas& canvas, Vec2 c, float r, Color rim) {
    canvas.fill(circle(c, r), linearGradient({0, c.y - r}, Color{0.18f, 0.20f, 0.24f, 0.62f},
                                             {0, c.y + r}, Color{0.04f, 0.05f, 0.07f, 0.72f}));
    canvas.fill(ring(c, r, r - 4.0f), rim);
    // A thin reflection just inside the rim, kept to the part more than 8 pixels above the centre.
    // The box is 1000 wide merely to be wider than these pictures; the test on y does the cutting.
    canvas.fill(
        intersect(ring(c, r - 5.0f, r - 7.0f),
                  Region{0, 0, 1000, c.y, [cy = c.y](float, float y) { return y < cy - 8.0f; }}),
        Color{1, 1, 1, 0.18f});
}

Image pedal(bool accelerator) {
    constexpr int kSize = 128;
    Canvas canvas(kSize, kSize);
    const Vec2 c{64, 62};
    const Color accent =
        accelerator ? Color{0.30f, 0.90f, 0.35f, 1} : Color{0.95f, 0.25f, 0.20f, 1};
    drawDisc(canvas, c, 58.0f, accent);
    // The pedal pad: the throttle tall and narrow, the brake wide.
    const float hw = accelerator ? 17.0f : 27.0f, hh = accelerator ? 33.0f : 24.0f;
    canvas.fill(roundedRect(c.x - hw - 2, c.y - hh - 2, c.x + hw + 2, c.y + hh + 2, 9), kInk);
    canvas.fill(
        roundedRect(c.x - hw, c.y - hh, c.x + hw, c.y + hh, 7),
        linearGradient({0, c.y - hh}, kWhite, {0, c.y + hh}, Color{0.72f, 0.74f, 0.78f, 1}));
    // Tread bars 3 pixels thick, one every 8 pixels. The limits follow the pad's height: the
    // throttle gets seven, from y = 38 to 86, and the brake five, from 47 to 79, the last one
    // clear of the bottom edge.
    for (float y = c.y - hh + 9; y < c.y + hh - 6; y += 8)
        canvas.fill(roundedRect(c.x - hw + 6, y, c.x + hw - 6, y + 3, 1.5f), shade(accent, 0.8f));
    return withShadow(canvas.resolve(), 2.5f, 0, 3, 0.4f);
}

Image arrow(bool left) {
    constexpr int kSize = 128;
    Canvas canvas(kSize, kSize);
    const Vec2 c{64, 62};
    drawDisc(canvas, c, 58.0f, Color{0.92f, 0.93f, 0.96f, 1});
    // Drawn pointing left, with its tip at x = 28. The right arrow mirrors it about the disc's
    // centre at 64, which puts the tip at 100, so both share one set of points.
    std::vector<Vec2> shape = {{28, 62}, {62, 30}, {62, 50}, {98, 50},
                               {98, 74}, {62, 74}, {62, 94}};
    if (!left)
        for (auto& p : shape) p.x = 128.0f - p.x;
    canvas.fill(polygon(transformed(shape, c, 0.0f, {0, 0})), kWhite);
    return withShadow(canvas.resolve(), 2.5f, 0, 3, 0.4f);
}

Image pause() {
    constexpr int kSize = 96;
    Canvas canvas(kSize, kSize);
    const Vec2 c{48, 46};
    drawDisc(canvas, c, 43.0f, Color{0.92f, 0.93f, 0.96f, 1});
    // The two bars sit evenly about the disc's centre (48, 46), with a gap of 10 pixels.
    canvas.fill(roundedRect(32, 26, 43, 66, 3.5f), kWhite);
    canvas.fill(roundedRect(53, 26, 64, 66, 3.5f), kWhite);
    return withShadow(canvas.resolve(), 2.0f, 0, 3, 0.4f);
}

Image panel() {
    constexpr int kSize = 192;
    Canvas canvas(kSize, kSize);
    const float m = 10;
    // The rim is a whole rounded rectangle and not a ring, so its blue also shows faintly through
    // the slightly transparent face above it.
    canvas.fill(roundedRect(m, m, kSize - m, kSize - m, 30), Color{0.62f, 0.72f, 0.92f, 0.95f});
    canvas.fill(roundedRect(m + 3, m + 3, kSize - m - 3, kSize - m - 3, 27),
                linearGradient({0, m}, Color{0.14f, 0.18f, 0.28f, 0.92f}, {0, kSize - m},
                               Color{0.06f, 0.08f, 0.14f, 0.94f}));
    canvas.fill(roundedRect(m + 8, m + 6, kSize - m - 8, m + 9, 1.5f), Color{1, 1, 1, 0.16f});
    return withShadow(canvas.resolve(), 4.0f, 0, 4, 0.5f);
}

// Light, nearly white, so that a button's colour tints it.
Image button() {
    constexpr int kW = 192, kH = 96;
    Canvas canvas(kW, kH);
    const float m = 8;
    canvas.fill(roundedRect(m, m, kW - m, kH - m, 22), Color{0.30f, 0.32f, 0.36f, 1});
    canvas.fill(
        roundedRect(m + 2, m + 2, kW - m - 2, kH - m - 2, 20),
        linearGradient({0, m}, Color{1, 1, 1, 1}, {0, kH - m}, Color{0.74f, 0.76f, 0.80f, 1}));
    // The gloss covers the upper part and ends 2 pixels above the middle of the button.
    canvas.fill(roundedRect(m + 8, m + 5, kW - m - 8, kH / 2.0f - 2, 14), Color{1, 1, 1, 0.45f});
    return withShadow(canvas.resolve(), 3.0f, 0, 3, 0.45f);
}

Image marker() {
    constexpr int kSize = 64;
    Canvas canvas(kSize, kSize);
    // A triangle pointing down; the smaller gold one on top leaves the dark one visible as an
    // outline.
    canvas.fill(polygon({{8, 10}, {56, 10}, {32, 54}}), kInk);
    canvas.fill(polygon({{14, 14}, {50, 14}, {32, 47}}),
                linearGradient({0, 14}, Color{1.0f, 0.90f, 0.35f, 1}, {0, 47},
                               Color{0.95f, 0.60f, 0.08f, 1}));
    return withShadow(canvas.resolve(), 2.0f, 0, 2, 0.45f);
}

SpriteArt checker() {
    constexpr int kSize = 128, kSquare = 16;
    Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Eight squares a side, an even number, keep the alternation going where copies meet:
            // the last square in a row has index 7, and the neighbouring copy starts again with an
            // even one. An odd count would put two squares of one colour side by side.
            const bool white = ((x / kSquare) + (y / kSquare)) % 2 == 0;
            const float g = (grain(x, y, {kSize, kSize, 0}, 801u) - 0.5f) * 0.06f;
            const float v = (white ? 0.93f : 0.08f) + g;
            // Written without premultiply because an alpha of 1 leaves the colour as it is.
            img.at(x, y) = {v, v, v, 1.0f};
        }
    }
    SpriteArt art = uiSprite("checker", std::move(img));
    art.tiles = true;
    return art;
}

SpriteArt skidDab() {
    constexpr int kSize = 32;
    Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Measured from pixel centres and scaled so the edge is at 1: x = 0 gives -15.5 / 16
            // and x = 31 gives +15.5 / 16, which keeps the dab symmetric.
            const float dx = (static_cast<float>(x) + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
            const float dy = (static_cast<float>(y) + 0.5f - kSize / 2.0f) / (kSize / 2.0f);
            const float r2 = dx * dx + dy * dy;
            // Squaring makes the fade flatten out as it reaches zero at the rim, so overlapping
            // dabs show no edges. At half the radius, r2 = 0.25 leaves 0.5625.
            const float falloff = r2 >= 1.0f ? 0.0f : (1.0f - r2) * (1.0f - r2);
            const float rubber = 0.75f + 0.5f * (grain(x, y, {}, 901u) - 0.5f);
            const float a = std::clamp(0.7f * falloff * rubber, 0.0f, 1.0f);
            img.at(x, y) = premultiply({0.05f, 0.05f, 0.05f, a});
        }
    }
    return uiSprite("skid", std::move(img));
}

// A soft white cloud for smoke and dust: the race tints it and fades it as it spreads.
SpriteArt puff() {
    constexpr int kSize = 64;
    Image img(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const float dx = (fx - kSize / 2.0f) / (kSize / 2.0f);
            const float dy = (fy - kSize / 2.0f) / (kSize / 2.0f);
            const float r2 = dx * dx + dy * dy;
            const float falloff = r2 >= 1.0f ? 0.0f : (1.0f - r2) * (1.0f - r2);
            // One noise cell is 11 pixels, so about six lumps span the cloud. The factor passes 1
            // where the noise is above 0.5, and so the alpha below needs its clamp.
            const float billow = 0.6f + 0.8f * valueNoise(fx / 11.0f, fy / 11.0f, 0.0f, {}, 733u);
            const float a = std::clamp(0.85f * falloff * billow, 0.0f, 1.0f);
            img.at(x, y) = premultiply({0.96f, 0.96f, 0.95f, a});
        }
    }
    return uiSprite("puff", std::move(img));
}

// A spark streak along the picture's height: a white-hot core in an orange glow.
SpriteArt spark() {
    constexpr int kWidth = 12, kHeight = 36;
    Image img(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Each axis is scaled by its own half size, which stretches a round glow into a streak
            // three times as tall as it is wide.
            const float dx = (static_cast<float>(x) + 0.5f - kWidth / 2.0f) / (kWidth / 2.0f);
            const float dy = (static_cast<float>(y) + 0.5f - kHeight / 2.0f) / (kHeight / 2.0f);
            const float r = std::sqrt(dx * dx + dy * dy * 0.9f);
            const float glow = std::clamp(1.0f - r, 0.0f, 1.0f);
            // The core fades out at r = 1 / 2.2, about 0.45, while the alpha below stays full out
            // to 0.375 and then falls to zero at r = 1.
            const float core = std::clamp(1.0f - r * 2.2f, 0.0f, 1.0f);
            const Color c =
                mix(Color{1.0f, 0.55f, 0.12f, 1.0f}, Color{1.0f, 0.97f, 0.8f, 1.0f}, core);
            img.at(x, y) = premultiply({c.r, c.g, c.b, std::clamp(glow * 1.6f, 0.0f, 1.0f)});
        }
    }
    return uiSprite("spark", std::move(img));
}

}  // namespace

std::vector<SpriteArt> drawUi() {
    std::vector<SpriteArt> out;
    out.push_back(uiSprite("star_full", star(true)));
    out.push_back(uiSprite("star_empty", star(false)));
    out.push_back(uiSprite("lock", lock()));
    out.push_back(uiSprite("pedal_accel", pedal(true)));
    out.push_back(uiSprite("pedal_brake", pedal(false)));
    out.push_back(uiSprite("pedal_left", arrow(true)));
    out.push_back(uiSprite("pedal_right", arrow(false)));
    out.push_back(uiSprite("pause", pause()));
    // The border has to cover the whole rounded corner: a margin of 10 plus a radius of 30 is 40.
    // Raise it with either of them, or the curve would be stretched.
    out.push_back(uiSprite("panel", panel(), 40));
    // Here the corner ends at 8 + 22 = 30, inside the border of 32, which leaves a 32-pixel band
    // of the 96-pixel height to stretch.
    out.push_back(uiSprite("button", button(), 32));
    out.push_back(uiSprite("marker", marker()));
    out.push_back(checker());
    out.push_back(skidDab());
    out.push_back(puff());
    out.push_back(spark());
    return out;
}

}  // namespace assetgen
