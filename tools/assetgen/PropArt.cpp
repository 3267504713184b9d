/*
 * Draws the trackside props and gives each one a physics outline. Every prop paints shapes back to
 * front on its own canvas, resolves it to an image, lays that over a soft shadow and converts its
 * pixel measurements to world units. The canvas has y pointing down and its origin in a corner,
 * while outlines have y up and are centred on the picture, so each outline is shifted and flipped.
 * Highlights face the upper left and shadows fall to the lower right, which keeps the props
 * consistent with one another.
 */
#include "assetgen/PropArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "assetgen/Canvas.h"
#include "assetgen/Noise.h"
#include "assetgen/Rng.h"

namespace assetgen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A regular polygon in world units (y up), for round props' outlines.
std::vector<engine::Vec2> roundShape(float radius, int corners, Vec2 centre = {}) {
    // Corners run counter-clockwise and are rounded to three decimals. With radius 0.28 and 8
    // corners around the origin, the second corner is (0.198, 0.198).
    std::vector<engine::Vec2> out;
    for (int i = 0; i < corners; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(corners);
        out.push_back({std::round((centre.x + radius * std::cos(a)) * 1000.0f) / 1000.0f,
                       std::round((centre.y + radius * std::sin(a)) * 1000.0f) / 1000.0f});
    }
    return out;
}

// Corners run counter-clockwise from the lower left, the same direction as roundShape.
std::vector<engine::Vec2> boxShape(float halfW, float halfH) {
    return {{-halfW, -halfH}, {halfW, -halfH}, {halfW, halfH}, {-halfW, halfH}};
}

// The output is no larger than the art, so the art must leave a margin on the right and at the
// bottom or the shifted, blurred shadow is cut off.
Image withShadow(const Image& art, float blur, int dx, int dy, float opacity) {
    Image out(art.width(), art.height());
    out.drawOver(art.shadow(blur, {0.0f, 0.02f, 0.0f, 1.0f}, opacity), dx, dy);
    out.drawOver(art);
    return out;
}

SpriteArt tree() {
    constexpr int kSize = 160;
    Canvas canvas(kSize, kSize, 3);
    // The fixed seed gives the same tree on every run. The braced initialisers below evaluate left
    // to right, so the order of draws is fixed too; adding or moving one changes all the clumps
    // after it.
    Rng rng(601);
    const Vec2 centre{74.0f, 72.0f};
    const Vec2 light{-0.6f, -0.8f};  // towards the upper left
    struct Clump {
        Vec2 c;
        float r;
        float tint;
    };
    std::vector<Clump> clumps;
    // The outer ring has nine clumps 40 degrees apart, each turned by up to 0.2 radians so that
    // the spacing looks uneven.
    for (int i = 0; i < 9; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 9.0f + rng.range(-0.2f, 0.2f);
        const float d = rng.range(27.0f, 37.0f);
        clumps.push_back({{centre.x + d * std::cos(a), centre.y + d * std::sin(a)},
                          rng.range(20.0f, 27.0f),
                          rng.range(0.85f, 1.12f)});
    }
    // Five clumps nearer the centre fill the crown, so the ring does not leave a hole.
    for (int i = 0; i < 5; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / 5.0f + rng.range(-0.4f, 0.4f);
        const float d = rng.range(8.0f, 18.0f);
        clumps.push_back({{centre.x + d * std::cos(a), centre.y + d * std::sin(a)},
                          rng.range(19.0f, 25.0f),
                          rng.range(0.9f, 1.15f)});
    }
    // Clumps on the shaded side first, so those towards the light overlap them.
    std::stable_sort(clumps.begin(), clumps.end(), [&](const Clump& a, const Clump& b) {
        // The dot product measures how far a clump lies towards the light. One 30 pixels out in
        // that direction scores 30 and is painted late, while its opposite scores -30 and is
        // painted early.
        return (a.c - centre).dot(light) < (b.c - centre).dot(light);
    });
    // A clump's edge is ragged: its radius wanders with the angle.
    auto leafy = [](Vec2 c, float r, std::uint32_t seed) {
        // The base circle uses 1.12 times the radius because that is the furthest the ragged edge
        // can reach, 0.84 + 0.28.
        Region region = circle(c, r * 1.12f);
        region.contains = [c, r, seed](float x, float y) {
            const float angle = std::atan2(y - c.y, x - c.x) / (2.0f * kPi) + 0.5f;
            // The angle covers nine noise cells and the noise repeats after nine, so the outline
            // meets itself where the angle jumps from 1 back to 0.
            const float edge =
                r * (0.84f + 0.28f * fractalNoise(angle * 9.0f, 0.5f, 0.0f, {9, 0, 0}, 2, seed));
            return std::hypot(x - c.x, y - c.y) <= edge;
        };
        return region;
    };
    std::uint32_t clumpSeed = 610u;
    for (const Clump& k : clumps) {
        const Clump clump = k;
        // The fringe and the clump share one seed, so their ragged outlines match, while each
        // clump gets a different one.
        ++clumpSeed;
        // A soft dark fringe keeps neighbouring clumps apart.
        canvas.fill(leafy(clump.c, clump.r + 1.5f, clumpSeed), Color{0.03f, 0.12f, 0.04f, 0.7f});
        canvas.fill(
            leafy(clump.c, clump.r, clumpSeed), [clump, lightDir = light](float x, float y) {
                const Vec2 d = (Vec2{x, y} - clump.c) / clump.r;
                // Brightness is 0.5 in the middle, 0.75 at the rim facing the light and, after
                // clamping, 0 at the opposite rim. The squared term darkens the rim so the clump
                // looks round.
                const float lit =
                    std::clamp(0.50f + 0.55f * d.dot(lightDir) - 0.30f * d.dot(d), 0.0f, 1.0f);
                // Leaves and tufts are sampled at canvas positions with seeds common to all
                // clumps, so the texture does not restart at each clump.
                const float leaves = fractalNoise(x * 0.30f, y * 0.30f, 0.0f, {}, 3, 602u);
                const float tufts = cellDistance(x * 0.28f, y * 0.28f, {}, 603u);
                const float v = std::clamp(
                    (0.18f + 0.80f * lit + (leaves - 0.5f) * 0.45f + (0.35f - tufts) * 0.40f) *
                        clump.tint,
                    0.0f, 1.0f);
                const Color dark{0.04f, 0.16f, 0.05f, 1}, mid{0.15f, 0.42f, 0.12f, 1},
                    bright{0.50f, 0.74f, 0.26f, 1};
                return v < 0.5f ? mix(dark, mid, v * 2.0f) : mix(mid, bright, (v - 0.5f) * 2.0f);
            });
    }
    SpriteArt art;
    art.name = "tree";
    art.pixelsPerUnit = 48.0f;
    art.image = withShadow(canvas.resolve(), 5.0f, 9, 11, 0.5f);
    // Only the trunk stops a car.
    const Vec2 trunk{(centre.x - kSize / 2.0f) / art.pixelsPerUnit,
                     (kSize / 2.0f - centre.y) / art.pixelsPerUnit};
    // The trunk sits under the crown's centre, not the picture's: (74, 72) on a 160 pixel canvas
    // becomes about (-0.125, 0.167) in world units.
    art.shapes.push_back(roundShape(0.28f, 8, trunk));
    return art;
}

SpriteArt tyres() {
    constexpr int kSize = 96;
    Canvas canvas(kSize, kSize, 4);
    const float r = 19.0f;
    const Vec2 centre{46.0f, 46.0f};
    const Color paint[3] = {
        {0.95f, 0.95f, 0.93f, 1}, {0.85f, 0.10f, 0.08f, 1}, {0.95f, 0.95f, 0.93f, 1}};
    for (int i = 0; i < 3; ++i) {
        // Starts at the top and goes round in thirds. The centres are about 21.7 pixels apart and
        // each tyre is 38 wide, so they overlap and later ones cover earlier ones.
        const float a = -kPi / 2 + 2.0f * kPi * static_cast<float>(i) / 3.0f;
        const Vec2 c{centre.x + 12.5f * std::cos(a), centre.y + 12.5f * std::sin(a)};
        // One pixel wider than the tyre, which leaves a dark rim that separates it from those
        // already painted.
        canvas.fill(circle(c, r + 1.0f), Color{0.02f, 0.02f, 0.02f, 1});
        canvas.fill(ring(c, r, r * 0.46f), [c, r](float x, float y) {
            const Vec2 d = (Vec2{x, y} - c) / r;
            // The value is 1 at 0.73, midway between the hole at 0.46 and the outer edge at 1, and
            // falls to 0 at both.
            const float along = 1.0f - std::fabs(d.length() - 0.73f) / 0.27f;  // rounded section
            const float lit = std::clamp(-0.5f * (d.x * 0.6f + d.y * 0.8f), -0.3f, 0.5f);
            const float v = 0.10f + 0.10f * along + 0.08f * lit;
            return Color{v, v, v * 1.05f, 1.0f};
        });
        // A painted band on the top of the sidewall.
        canvas.fill(ring(c, r * 0.90f, r * 0.78f), withAlpha(paint[i], 0.92f));
        // The tyre beneath, seen through the hole.
        canvas.fill(circle(c, r * 0.46f), Color{0.03f, 0.03f, 0.03f, 1});
        canvas.fill(ring({c.x + 1.5f, c.y + 1.5f}, r * 0.46f, r * 0.30f),
                    Color{0.09f, 0.09f, 0.09f, 1});
    }
    SpriteArt art;
    art.name = "tyres";
    art.pixelsPerUnit = 64.0f;
    art.image = withShadow(canvas.resolve(), 3.0f, 4, 5, 0.55f);
    // A radius of 0.58 units is about 37 pixels, and even the flat sides of the octagon lie 34
    // out. The painted tyres reach 32.5, so the outline encloses the whole stack.
    art.shapes.push_back(roundShape(
        0.58f, 8, {(centre.x - kSize / 2.0f) / 64.0f, (kSize / 2.0f - centre.y) / 64.0f}));
    return art;
}

SpriteArt stand() {
    constexpr int kW = 384, kH = 192;
    constexpr float kPpu = 48.0f;
    Canvas canvas(kW, kH, 2);
    // The wider margins on the right and at the bottom leave room for the shadow, which is moved
    // by (8, 10) and blurred.
    const float x0 = 10, x1 = kW - 22, y0 = 8, y1 = kH - 22;
    const float roofEnd = y0 + (y1 - y0) * 0.38f;
    // Concrete frame and the tiers of seats, each row a strip of spectators.
    canvas.fill(roundedRect(x0, y0, x1, y1, 4), Color{0.55f, 0.55f, 0.57f, 1});
    Rng rng(701);
    const Color shirts[] = {{0.85f, 0.15f, 0.12f, 1}, {0.15f, 0.35f, 0.85f, 1},
                            {0.95f, 0.85f, 0.20f, 1}, {0.95f, 0.95f, 0.95f, 1},
                            {0.15f, 0.60f, 0.25f, 1}, {0.95f, 0.50f, 0.10f, 1},
                            {0.20f, 0.20f, 0.22f, 1}, {0.60f, 0.25f, 0.70f, 1}};
    const int rows = 7;
    // The first row starts 18 pixels above the roof's edge, so seats continue beneath it, and the
    // last ends 6 pixels before y1. That makes each row about 16 pixels high.
    const float rowH = (y1 - 6 - roofEnd + 18) / rows;
    for (int row = 0; row < rows; ++row) {
        const float ry = roofEnd - 18 + static_cast<float>(row) * rowH;
        // Rows brighten from 0.70 at the back to 1.00 at the front.
        const float tier = 0.70f + 0.05f * static_cast<float>(row);
        canvas.fill(roundedRect(x0 + 6, ry, x1 - 6, ry + rowH - 2, 1),
                    Color{0.30f * tier, 0.42f * tier, 0.62f * tier, 1});
        canvas.fill(roundedRect(x0 + 6, ry + rowH - 3, x1 - 6, ry + rowH - 1, 0.5f),
                    Color{0.75f, 0.75f, 0.76f, 1});
        // The random step sits in the loop header, so an empty seat skipped by `continue` still
        // moves on to the next place.
        for (float sx = x0 + 12; sx < x1 - 10; sx += rng.range(6.5f, 9.0f)) {
            if (rng.uniform() < 0.18f) continue;  // an empty seat
            const Color shirt = shirts[rng.below(static_cast<int>(std::size(shirts)))];
            const Vec2 c{sx, ry + rowH * 0.55f};
            canvas.fill(ellipse({c.x, c.y + 1.0f}, 3.2f, 2.4f), shade(shirt, 0.9f));
            canvas.fill(circle({c.x, c.y - 1.2f}, 1.9f), rng.uniform() < 0.5f
                                                             ? Color{0.35f, 0.22f, 0.14f, 1}
                                                             : Color{0.12f, 0.09f, 0.07f, 1});
        }
    }
    // The roof over the back rows: corrugated sheet, with its shadow across the seats.
    canvas.fill(
        polygon(
            {{x0 - 4, y0 - 4}, {x1 + 4, y0 - 4}, {x1 + 4, roofEnd + 10}, {x0 - 4, roofEnd + 10}}),
        Color{0.0f, 0.0f, 0.0f, 0.28f});
    // Painted after the dark polygon, which reaches 10 pixels further down, so only that strip
    // remains visible as shade on the seats.
    canvas.fill(roundedRect(x0 - 4, y0 - 4, x1 + 4, roofEnd, 3), [&](float x, float y) {
        // One rib every 8 pixels across the width.
        const float rib = 0.5f + 0.5f * std::sin(x * 2.0f * kPi / 8.0f);
        const float along = (y - y0) / (roofEnd - y0);
        const float v = 0.78f + 0.10f * rib - 0.12f * along;
        return Color{v, v, v * 1.02f, 1.0f};
    });
    canvas.fill(roundedRect(x0 - 4, roofEnd - 3, x1 + 4, roofEnd, 1),
                Color{0.85f, 0.12f, 0.10f, 1});
    SpriteArt art;
    art.name = "stand";
    art.pixelsPerUnit = kPpu;
    art.image = withShadow(canvas.resolve(), 5.0f, 8, 10, 0.5f);
    // The frame is off the picture's centre because of the uneven margins: 6 pixels to the left
    // and 7 up.
    const float cx = (x0 + x1) / 2 - kW / 2.0f, cy = kH / 2.0f - (y0 + y1) / 2;
    // Measured from the concrete frame, so the roof's 4 pixel overhang is not solid.
    auto box = boxShape((x1 - x0) / 2 / kPpu, (y1 - y0) / 2 / kPpu);
    for (auto& p : box)
        p = {std::round((p.x + cx / kPpu) * 1000) / 1000,
             std::round((p.y + cy / kPpu) * 1000) / 1000};
    art.shapes.push_back(box);
    return art;
}

SpriteArt cone() {
    constexpr int kSize = 40;
    Canvas canvas(kSize, kSize, 4);
    const Vec2 c{18.0f, 18.0f};
    canvas.fill(roundedRect(c.x - 12, c.y - 12, c.x + 12, c.y + 12, 3),
                Color{0.10f, 0.10f, 0.11f, 1});
    canvas.fill(circle(c, 9.5f), [c](float x, float y) {
        const Vec2 d = (Vec2{x, y} - c) / 9.5f;
        // The factor ranges from 0.60 to 1.10, which is why red is capped at 1 below.
        const float v = 0.85f + 0.25f * std::clamp(-(d.x * 0.6f + d.y * 0.8f), -1.0f, 1.0f);
        return Color{std::min(1.0f, 1.0f * v), 0.42f * v, 0.05f * v, 1.0f};
    });
    canvas.fill(ring(c, 6.8f, 4.6f), Color{0.97f, 0.97f, 0.95f, 1});
    canvas.fill(circle({c.x - 0.6f, c.y - 0.6f}, 2.0f), Color{1.0f, 0.62f, 0.25f, 1});
    SpriteArt art;
    art.name = "cone";
    art.pixelsPerUnit = 64.0f;
    art.image = withShadow(canvas.resolve(), 1.5f, 2, 3, 0.5f);
    // One offset serves both axes because the centre has equal x and y. It is -2 / 64, added to x
    // and subtracted from y since y is flipped; moving the cone off the diagonal would need two
    // offsets.
    const float off = (c.x - kSize / 2.0f) / 64.0f;
    auto box = boxShape(12.0f / 64.0f, 12.0f / 64.0f);
    for (auto& p : box)
        p = {std::round((p.x + off) * 1000) / 1000, std::round((p.y - off) * 1000) / 1000};
    art.shapes.push_back(box);
    return art;
}

}  // namespace

// The props share no canvas or random generator, so the order here affects only their order in the
// list.
std::vector<SpriteArt> drawProps() {
    std::vector<SpriteArt> out;
    out.push_back(tree());
    out.push_back(tyres());
    out.push_back(stand());
    out.push_back(cone());
    return out;
}

}  // namespace assetgen
