// The ground chunks' painter on small pictures: which pixels a shape takes, how a repeating
// texture is laid and carried on into the next chunk, translucent shapes blended once, and
// props turned about their middle.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/media/FilledPolygon.h"
#include "platform/sdl/GroundPainter.h"

namespace {

using engine::Color;
using engine::FilledPolygon;
using engine::GroundPainter;
using engine::Vec2;
using Pixels = engine::SdlTextures::Pixels;

constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;

int red(std::uint32_t p) {
    return static_cast<int>((p >> 16) & 0xFF);
}
int green(std::uint32_t p) {
    return static_cast<int>((p >> 8) & 0xFF);
}
int blue(std::uint32_t p) {
    return static_cast<int>(p & 0xFF);
}

// A picture `size` pixels a side showing world x 0..size and y 0..size at one pixel a unit
// (plus `offset` pixels across), on black.
GroundPainter blackPicture(int size, double offset = 0.0, float unit = 1.0f) {
    GroundPainter painter(size);
    painter.begin(offset, -size, unit, {0, 0, 0, 1});
    return painter;
}

FilledPolygon box(float left, float bottom, float right, float top) {
    return FilledPolygon({{left, bottom}, {right, bottom}, {right, top}, {left, top}});
}

Pixels image(int width, int height, const std::function<std::uint32_t(int, int)>& texel) {
    Pixels p;
    p.width = width;
    p.height = height;
    p.opaque = true;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            p.argb.push_back(texel(x, y));
            if ((p.argb.back() >> 24) != 0xFF) p.opaque = false;
        }
    return p;
}

TEST(GroundPainter, APixelIsInWhenItsCentreIs) {
    struct Case {
        const char* what;
        float left, bottom, right, top;  // world units; rows count down from y = 12
        int x0, y0, x1, y1;              // the pixels painted, [x0, x1) x [y0, y1)
    };
    const Case cases[] = {
        {"on whole pixels", 2, 3, 5, 7, 2, 5, 5, 9},
        {"between pixels", 1.4f, 2.5f, 4.6f, 5.5f, 1, 6, 5, 9},
        {"edges through the centres", 0.5f, 0.5f, 3.5f, 3.5f, 0, 8, 3, 11},
        {"a sliver holding no centre", 3.6f, 2.0f, 4.4f, 8.0f, 0, 0, 0, 0},
        {"beyond the picture's edge", -3.0f, 10.2f, 2.2f, 20.0f, 0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        GroundPainter painter = blackPicture(12);
        FilledPolygon shape = box(c.left, c.bottom, c.right, c.top);
        painter.polygon(shape, {}, 0.0f, nullptr);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                const bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                ASSERT_EQ(painter.at(x, y), inside ? kWhite : kBlack)
                    << c.what << " at " << x << ", " << y;
            }
    }
}

TEST(GroundPainter, AConcaveShapeLeavesItsNotchUnpainted) {
    // A U open at the top, drawn both ways round.
    std::vector<Vec2> u{{1, 1}, {11, 1}, {11, 11}, {8, 11}, {8, 4}, {4, 4}, {4, 11}, {1, 11}};
    for (bool reversed : {false, true}) {
        std::vector<Vec2> points = u;
        if (reversed) std::reverse(points.begin(), points.end());
        GroundPainter painter = blackPicture(12);
        FilledPolygon shape(points);
        painter.polygon(shape, {}, 0.0f, nullptr);
        int painted = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) painted += painter.at(x, y) == kWhite ? 1 : 0;
        EXPECT_EQ(painted, 100 - 4 * 7) << (reversed ? "clockwise" : "counter-clockwise");
        EXPECT_EQ(painter.at(5, 3), kBlack) << "the notch";
        EXPECT_EQ(painter.at(2, 3), kWhite) << "the left arm";
        EXPECT_EQ(painter.at(9, 3), kWhite) << "the right arm";
        EXPECT_EQ(painter.at(5, 9), kWhite) << "the bottom";
    }
}

TEST(GroundPainter, TheImagesTopLiesTowardsTheShapesUp) {
    // One repeat over the square: top half red, bottom half blue, left and right alike.
    const Pixels halves = image(4, 4, [](int, int y) { return y < 2 ? kRed : kBlue; });
    for (float turn : {0.0f, 90.0f}) {
        const bool upright = turn == 0.0f;
        GroundPainter painter = blackPicture(8);
        FilledPolygon shape = box(0, 0, 8, 8);  // on the texture's grid
        shape.setTexture("halves");
        shape.setTextureScale(8.0f);
        // Over the whole picture; turned a quarter about its corner, its up points left.
        painter.polygon(shape, upright ? Vec2{0, 0} : Vec2{8, 0}, turn, &halves);
        EXPECT_EQ(painter.at(upright ? 4 : 1, upright ? 1 : 4), kRed) << turn;
        EXPECT_EQ(painter.at(upright ? 4 : 6, upright ? 6 : 4), kBlue) << turn;
    }
}

// The texel a pixel should show, worked out from the shape's own frame: -1 where the
// pixel's centre lies within a hair of a texel's edge (either texel would do).
int expectedTexel(double wx, double wy, Vec2 at, float turn, float tile, int size) {
    const double r = turn * 3.14159265358979 / 180.0;
    const double dx = wx - at.x, dy = wy - at.y;
    const double lx = std::cos(r) * dx + std::sin(r) * dy,
                 ly = -std::sin(r) * dx + std::cos(r) * dy;
    const double u = lx / tile * size, v = -ly / tile * size;
    const auto near = [](double t) { return std::abs(t - std::round(t)) < 0.01; };
    if (near(u) || near(v)) return -1;
    const auto wrap = [size](double t) {
        const int i = static_cast<int>(std::floor(t)) % size;
        return i < 0 ? i + size : i;
    };
    return wrap(v) * size + wrap(u);
}

TEST(GroundPainter, ARepeatingTextureRunsOnAcrossChunkEdges) {
    // Every texel its own colour, so any texel out of place shows.
    constexpr int kTexels = 4;
    const Pixels texture = image(kTexels, kTexels, [](int x, int y) {
        return 0xFF000000u | (x * 60 + 10) << 16 | (y * 60 + 10) << 8;
    });
    struct Case {
        float turn, tile;
        Vec2 at;
    };
    for (const Case& c : {Case{0.0f, 3.0f, {1.3f, -0.7f}}, Case{30.0f, 2.5f, {0.4f, 5.1f}},
                          Case{-110.0f, 7.0f, {-3.0f, 2.0f}}}) {
        FilledPolygon ground = box(-100, -100, 100, 100);
        ground.setTexture("texels");
        ground.setTextureScale(c.tile);
        constexpr int kSize = 16;
        constexpr float kUnit = 3.0f;  // pixels a world unit
        int checked = 0;
        for (int chunk = -1; chunk <= 1; ++chunk) {  // three chunks side by side
            const double left = chunk * kSize;
            GroundPainter painter(kSize);
            painter.begin(left, 0.0, kUnit, {0, 0, 0, 1});
            painter.polygon(ground, c.at, c.turn, &texture);
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x) {
                    const int texel = expectedTexel((left + x + 0.5) / kUnit, -(y + 0.5) / kUnit,
                                                    c.at, c.turn, c.tile, kTexels);
                    if (texel < 0) continue;
                    ++checked;
                    ASSERT_EQ(painter.at(x, y), texture.argb[static_cast<std::size_t>(texel)])
                        << "turned " << c.turn << ", chunk " << chunk << " at " << x << ", " << y;
                }
        }
        EXPECT_GT(checked, 3 * kSize * kSize * 8 / 10);
    }
}

TEST(GroundPainter, ATranslucentShapeIsBlendedOnceEverywhere) {
    // Half-white over black is 128 wherever it lies: where the shape's triangles meet, and
    // where two shapes meet edge to edge between pixels.
    GroundPainter painter = blackPicture(16);
    FilledPolygon star({{8, 1}, {10, 6}, {15, 8}, {10, 10}, {8, 15}, {6, 10}, {1, 8}, {6, 6}});
    star.setColor({1, 1, 1, 0.5f});
    painter.polygon(star, {}, 0.0f, nullptr);
    FilledPolygon left = box(0, 0, 3.3f, 3), right = box(3.3f, 0, 6.7f, 3);
    left.setColor({1, 1, 1, 0.5f});
    right.setColor({1, 1, 1, 0.5f});
    painter.polygon(left, {}, 0.0f, nullptr);
    painter.polygon(right, {}, 0.0f, nullptr);
    // And a see-through texture tinted opaque: its own opacity, once.
    const Pixels glass = image(2, 2, [](int, int) { return 0x80FFFFFFu; });
    FilledPolygon pane = box(10, 0, 16, 3);
    pane.setTexture("glass");
    painter.polygon(pane, {}, 0.0f, &glass);
    int painted = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const std::uint32_t p = painter.at(x, y);
            if (p == kBlack) continue;
            ++painted;
            ASSERT_NEAR(red(p), 128, 1) << x << ", " << y;
            ASSERT_EQ(red(p), green(p));
            ASSERT_EQ(red(p), blue(p));
        }
    EXPECT_GT(painted, 50 + 21 + 18);
}

TEST(GroundPainter, APropIsTurnedAboutItsMiddle) {
    // 8 x 4 texels, red on the left, blue on the right, drawn 8 x 4 pixels.
    const Pixels halves = image(8, 4, [](int x, int) { return x < 4 ? kRed : kBlue; });
    struct Case {
        float turn;
        int width, height;  // of the painted pixels
        int dx, dy;         // from the red half's middle towards the blue half's, in pixels
    };
    for (const Case& c : {Case{0, 8, 4, 4, 0}, Case{90, 4, 8, 0, -4}, Case{180, 8, 4, -4, 0},
                          Case{270, 4, 8, 0, 4}}) {
        GroundPainter painter = blackPicture(16);
        painter.image(halves, {8, 8}, c.turn, {8, 4}, {1, 1, 1, 1});
        int left = 16, right = -1, top = 16, bottom = -1;
        double redX = 0, redY = 0, blueX = 0, blueY = 0;
        int reds = 0, blues = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const std::uint32_t p = painter.at(x, y);
                if (p == kBlack) continue;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
                if (red(p) > 200 && blue(p) < 20) redX += x, redY += y, ++reds;
                if (blue(p) > 200 && red(p) < 20) blueX += x, blueY += y, ++blues;
            }
        EXPECT_EQ(right - left + 1, c.width) << c.turn;
        EXPECT_EQ(bottom - top + 1, c.height) << c.turn;
        ASSERT_GT(reds, 0);
        ASSERT_GT(blues, 0);
        EXPECT_NEAR(blueX / blues - redX / reds, c.dx, 0.5) << c.turn;
        EXPECT_NEAR(blueY / blues - redY / reds, c.dy, 0.5) << c.turn;
    }
}

TEST(GroundPainter, AShadowDarkensOnlyUnderThePicture) {
    // A picture clear round its edge: its opaque middle darkens the ground to 65%, the
    // clear texels not at all, and the soft edge lies between.
    const Pixels ring = image(8, 8, [](int x, int y) {
        return x >= 2 && x < 6 && y >= 2 && y < 6 ? kWhite : 0x00FFFFFFu;
    });
    GroundPainter painter(16);
    painter.begin(0, -16, 1.0f, {1, 1, 1, 1});
    painter.image(ring, {8, 8}, 30.0f, {8, 8}, {0, 0, 0, 0.35f});
    EXPECT_NEAR(red(painter.at(8, 8)), 166, 2);
    EXPECT_EQ(painter.at(8, 8) & 0xFFFFFFu,
              static_cast<std::uint32_t>(red(painter.at(8, 8)) * 0x010101));
    EXPECT_EQ(painter.at(1, 1), kWhite) << "beyond the picture";
    EXPECT_EQ(painter.at(4, 5), kWhite) << "under its clear texels";
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_GE(red(painter.at(x, y)), 164) << x << ", " << y;
}

}  // namespace
