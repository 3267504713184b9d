// The ground kept in chunk textures: the same pixels as drawing every shape and prop each
// frame, wherever the camera looks; a changed shape or prop is seen at once, and what is
// drawn above a moving sprite stays above it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "SdlTestStage.h"
#include "engine/GameObject.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/physics/RigidBody.h"

namespace {

using sdltest::Rgb;
using sdltest::Stage;

constexpr int kWidth = 640, kHeight = 360;
using sdltest::kBlue;
using sdltest::kGreen;
using sdltest::kRed;
using sdltest::kYellow;
constexpr Rgb kCyan{20, 220, 230};
// Where two triangles of a shape meet, the rasteriser may leave a hairline of background;
// where it does depends on the fraction of a pixel the shape sits at. A few such lines
// across the window are allowed; a missing, misplaced or stale chunk is tens of thousands.
constexpr int kHairlines = 2 * (kWidth + kHeight);

// Pixels of `a` unlike every pixel of `b` within `reach` pixels of the same place. Laid
// as triangles, a texture's texel edges land up to a pixel or two off where laid as whole
// copies, and edges between pixels move by one; anything else is a real difference.
int unlikeNearby(const SDL_Surface& a, const SDL_Surface& b, int tolerance, int reach) {
    int count = 0;
    for (int y = 0; y < a.h; ++y)
        for (int x = 0; x < a.w; ++x) {
            bool alike = false;
            for (int dy = -reach; dy <= reach && !alike; ++dy)
                for (int dx = -reach; dx <= reach && !alike; ++dx) {
                    const int bx = std::clamp(x + dx, 0, b.w - 1),
                              by = std::clamp(y + dy, 0, b.h - 1);
                    alike = sdltest::near(sdltest::pixel(a, x, y), sdltest::pixel(b, bx, by),
                                          tolerance);
                }
            if (!alike) ++count;
        }
    return count;
}

std::vector<Uint32> copyOf(const SDL_Surface& s) {
    std::vector<Uint32> out(static_cast<std::size_t>(s.w * s.h));
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const Rgb p = sdltest::pixel(s, x, y);
            out[static_cast<std::size_t>(y * s.w + x)] = 0xff000000u | p.r << 16 | p.g << 8 | p.b;
        }
    return out;
}

// A surface over a kept copy, to compare two frames of one stage.
struct Kept {
    explicit Kept(const SDL_Surface& s) : pixels(copyOf(s)) {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), s.w, s.h, 32, s.w * 4,
                                                     SDL_PIXELFORMAT_ARGB8888);
    }
    ~Kept() { SDL_FreeSurface(surface); }
    Kept(const Kept&) = delete;
    Kept& operator=(const Kept&) = delete;
    std::vector<Uint32> pixels;
    SDL_Surface* surface = nullptr;
};

// Textured ground larger than the window, a turned kerb and a see-through patch over it.
void buildGround(engine::Screen& s) {
    s.setBackground({0.1f, 0.3f, 0.1f, 1.0f});
    s.setCameraViewHeight(10.0f);
    s.setCameraCenter({0.0f, 0.0f});
    auto& road = s.createObject("road").addComponent<engine::FilledPolygon>(
        std::vector<engine::Vec2>{{-12, -4}, {12, -4}, {14, 4}, {-12, 6}});
    road.setTexture("stripes");
    road.setTextureScale(2.0f);
    engine::GameObject& kerbObject = s.createObject("kerb");
    kerbObject.setPosition({3.0f, 1.0f});
    kerbObject.setRotation(30.0f);
    auto& kerb = kerbObject.addComponent<engine::FilledPolygon>(
        std::vector<engine::Vec2>{{-3, -0.5f}, {3, -0.5f}, {3, 0.5f}, {-3, 0.5f}});
    kerb.setColor({1.0f, 1.0f, 1.0f, 1.0f});
    kerb.setOrder(-90);
    auto& patch = s.createObject("patch").addComponent<engine::FilledPolygon>(
        std::vector<engine::Vec2>{{-6, -2}, {-1, -2}, {-1, 2}, {-6, 2}});
    patch.setColor({0.9f, 0.8f, 0.1f, 0.5f});
    patch.setOrder(-80);
    // A turned crate on the road, casting its shadow, as the track's props do.
    engine::GameObject& crate = s.createObject("crate");
    crate.setPosition({-8.0f, -1.5f});
    crate.setRotation(30.0f);
    auto& sprite = crate.addComponent<engine::SpriteRenderer>("crate");
    sprite.setSize({2.0f, 1.5f});
    sprite.setOrder(-50);
}

class GroundCacheStage : public ::testing::Test {
  protected:
    GroundCacheStage() : stage(kWidth, kHeight, buildGround) {
        // Fine texels (about one a pixel), so a texel landing one off moves an edge by a pixel.
        sdltest::writeSprite(stage.folder, "stripes", 64, 64, 32.0f, kRed, kBlue);
        sdltest::writeSprite(stage.folder, "crate", 32, 32, 32.0f, kYellow, kGreen, true);
        sdltest::writeSprite(stage.folder, "lid", 32, 32, 32.0f, kCyan, kCyan, true);
    }
    void SetUp() override {
        ASSERT_TRUE(stage.ok()) << stage.error();
        ASSERT_TRUE(stage.load());
    }
    // The frame drawn straight, shape by shape, against the cached one; both at `center`.
    int differingFromDirect(engine::Vec2 center, int reach) {
        stage.screen().setCameraCenter(center);
        stage.renderer->setGroundCache(false);
        const Kept direct(stage.frame());
        stage.renderer->setGroundCache(true);
        const SDL_Surface& cached = stage.frame();
        return unlikeNearby(cached, *direct.surface, 8, reach);
    }
    Stage stage;
};

TEST_F(GroundCacheStage, CachedGroundMatchesDrawingItDirectly) {
    // Whole pixels (36 a unit) or between them, the chunks give the same picture, also where
    // a shape crosses from one chunk into the next.
    for (engine::Vec2 center :
         {engine::Vec2{0.0f, 0.0f}, engine::Vec2{2.5f, -1.0f}, engine::Vec2{-7.0f, 3.5f},
          engine::Vec2{0.37f, 0.21f}, engine::Vec2{-4.11f, 1.93f}, engine::Vec2{-8.3f, -1.2f}})
        EXPECT_LE(differingFromDirect(center, 2), kHairlines) << center.x << ", " << center.y;
}

TEST_F(GroundCacheStage, StillCameraCopiesChunksWithoutRedrawingThem) {
    stage.frame();
    const engine::GroundCache* cache = stage.renderer->groundCache();
    ASSERT_NE(cache, nullptr);
    const auto built = cache->chunksBuilt();
    EXPECT_GT(built, 0u);
    stage.frame();
    stage.frame();
    EXPECT_EQ(cache->chunksBuilt(), built);
    // Far along the track and back: only the chunks not kept are drawn again, and the
    // number kept stays bounded.
    for (float x = 0.0f; x <= 200.0f; x += 3.0f) {
        stage.screen().setCameraCenter({x, 0.0f});
        stage.frame();
    }
    const std::size_t across = kWidth / engine::GroundCache::kChunkSize + 2;
    const std::size_t down = kHeight / engine::GroundCache::kChunkSize + 2;
    EXPECT_LE(cache->chunkCount(), (across + 2) * (down + 2));
}

TEST_F(GroundCacheStage, ALostDeviceHasTheChunksPaintedAgain) {
    const Kept before(stage.frame());
    const engine::GroundCache* cache = stage.renderer->groundCache();
    const auto built = cache->chunksBuilt();
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    const SDL_Surface& after = stage.frame();
    EXPECT_GE(cache->chunksBuilt(), built + cache->paintedChunkCount());
    EXPECT_EQ(unlikeNearby(after, *before.surface, 0, 0), 0);
}

TEST_F(GroundCacheStage, AChangedShapeShowsInTheNextFrame) {
    stage.frame();
    auto* kerb = stage.screen().find("kerb")->getComponent<engine::FilledPolygon>();
    const Rgb white{255, 255, 255}, black{0, 0, 0};
    const auto before = sdltest::find(stage.frame(), white, 4);
    ASSERT_GT(before.count, 0);

    kerb->setColor({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(sdltest::find(stage.frame(), white, 4).count, 0);
    EXPECT_NEAR(sdltest::find(stage.frame(), black, 4).count, before.count, before.count / 20);

    // Moved shapes and a new scale are seen too, and still match the direct drawing.
    kerb->setPoints({{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}});
    EXPECT_LT(sdltest::find(stage.frame(), black, 4).count, before.count / 2);
    stage.screen().find("kerb")->setPosition({-2.0f, -1.0f});
    stage.screen().setCameraViewHeight(12.0f);
    EXPECT_LE(differingFromDirect({0.0f, 0.0f}, 2), kHairlines);
    kerb->setVisible(false);
    EXPECT_EQ(sdltest::find(stage.frame(), black, 4).count, 0);
}

TEST_F(GroundCacheStage, APropCastsItsShadowFromTheChunks) {
    // The crate's middle, and just past its lower right corner where only its shadow falls.
    stage.screen().setCameraCenter({-8.0f, -1.5f});
    const SDL_Surface& shot = stage.frame();
    const auto yellow = sdltest::find(shot, kYellow, 12), green = sdltest::find(shot, kGreen, 12);
    ASSERT_GT(yellow.count, 500);
    ASSERT_GT(green.count, 500);
    // Turned 30 degrees: its right half (green) is up and to the right of the left one.
    EXPECT_GT(green.centerX(), yellow.centerX() + 20);
    EXPECT_LT(green.centerY(), yellow.centerY() - 10);
    // Painted into the chunks as drawn directly.
    stage.renderer->setGroundCache(false);
    const Kept direct(stage.frame());
    stage.renderer->setGroundCache(true);
    const Kept cached(stage.frame());
    EXPECT_LE(unlikeNearby(*cached.surface, *direct.surface, 8, 2), kHairlines);
    // Its shadow falls beyond its lower edge (away from the light), not beyond its upper.
    // Three pixels out from the middle of each edge, against the road without the crate.
    stage.screen().find("crate")->getComponent<engine::SpriteRenderer>()->setVisible(false);
    const SDL_Surface& bare = stage.frame();
    const float unit = kHeight / 10.0f, turn = 30.0f * 3.14159265f / 180.0f;
    const float c = std::cos(turn), sn = std::sin(turn);
    auto beyond = [&](float side) {  // -1 the lower edge, +1 the upper
        // The edge's middle (0, 0.75 side) turned, then 3 pixels on along its normal.
        const float wx = -0.75f * side * sn, wy = 0.75f * side * c;
        const float nx = -side * sn, ny = side * c;
        return std::pair<int, int>{static_cast<int>(kWidth / 2.0f + wx * unit + nx * 3.0f),
                                   static_cast<int>(kHeight / 2.0f - wy * unit - ny * 3.0f)};
    };
    auto brightness = [](Rgb p) { return p.r + p.g + p.b; };
    const auto [sx, sy] = beyond(-1.0f);
    const auto [lx, ly] = beyond(1.0f);
    EXPECT_NEAR(brightness(sdltest::pixel(*cached.surface, sx, sy)),
                brightness(sdltest::pixel(bare, sx, sy)) * 0.65, 12)
        << "shadowed at " << sx << ", " << sy;
    EXPECT_EQ(sdltest::pixel(*cached.surface, lx, ly), sdltest::pixel(bare, lx, ly))
        << "lit at " << lx << ", " << ly;
}

TEST_F(GroundCacheStage, AChangedPropShowsInTheNextFrame) {
    stage.screen().setCameraCenter({-8.0f, -1.5f});
    engine::GameObject& crate = *stage.screen().find("crate");
    auto* sprite = crate.getComponent<engine::SpriteRenderer>();
    const auto before = sdltest::find(stage.frame(), kYellow, 12);
    ASSERT_GT(before.count, 500);

    sprite->setColor({0.5f, 0.5f, 0.5f, 1.0f});
    EXPECT_EQ(sdltest::find(stage.frame(), kYellow, 12).count, 0) << "a new tint";
    sprite->setColor({1.0f, 1.0f, 1.0f, 1.0f});
    crate.setPosition({-6.0f, -1.5f});
    const auto moved = sdltest::find(stage.frame(), kYellow, 12);
    EXPECT_NEAR(moved.centerX(), before.centerX() + 2.0 * kHeight / 10.0, 2.0) << "moved";
    crate.setRotation(0.0f);
    const auto upright = sdltest::find(stage.frame(), kYellow, 12);
    EXPECT_NEAR(upright.height(), 1.5 * kHeight / 10.0, 2.0) << "turned back";
    sprite->setSize({1.0f, 1.0f});
    EXPECT_NEAR(sdltest::find(stage.frame(), kYellow, 12).height(), kHeight / 10.0, 2.0)
        << "smaller";
    sprite->setSprite("lid");
    EXPECT_EQ(sdltest::find(stage.frame(), kYellow, 12).count, 0) << "another picture";
    EXPECT_GT(sdltest::find(stage.frame(), kCyan, 12).count, 500);
    sprite->setVisible(false);
    EXPECT_EQ(sdltest::find(stage.frame(), kCyan, 12).count, 0) << "hidden";
    // A picture that cannot be had leaves the box drawn in its place, in the chunks as directly.
    sprite->setVisible(true);
    sprite->setSize({2.0f, 1.5f});
    sprite->setSprite("nowhere");
    EXPECT_LE(differingFromDirect({-8.0f, -1.5f}, 2), kHairlines);
    const Rgb box =
        sdltest::pixel(stage.frame(), kWidth / 2 + 2 * kHeight / 10, kHeight / 2);  // moved 2 on
    EXPECT_TRUE(box.r > 190 && box.g < 70 && box.b > 140)
        << int(box.r) << " " << int(box.g) << " " << int(box.b);
}

TEST_F(GroundCacheStage, WhatIsDrawnAboveAMovingSpriteStaysAboveIt) {
    // A car on a body at order 10 between two props that never move: one under it, one
    // (a lid) over it. Only the one under may go into the chunks.
    engine::Screen& screen = stage.screen();
    engine::GameObject& car = screen.createObject("car");
    car.setPosition({-3.0f, 2.0f});
    car.addComponent<engine::RigidBody>();
    car.rememberPreviousTransform();  // at rest where it is
    car.addComponent<engine::SpriteRenderer>("crate").setOrder(10);
    engine::GameObject& lid = screen.createObject("lid");
    lid.setPosition({-3.0f, 2.0f});
    auto& over = lid.addComponent<engine::SpriteRenderer>("lid");
    over.setSize({0.5f, 0.5f});
    over.setOrder(20);
    screen.setCameraCenter({-3.0f, 2.0f});
    const SDL_Surface& shot = stage.frame();
    const Rgb middle = sdltest::pixel(shot, kWidth / 2, kHeight / 2);
    EXPECT_TRUE(sdltest::near(middle, kCyan, 12)) << "the lid over the car";
    const auto yellow = sdltest::find(shot, kYellow, 12);
    EXPECT_GT(yellow.count, 300) << "the car round it";
    // The crate under the car, moved beneath it, is covered by it.
    screen.find("crate")->setPosition({-3.0f, 2.0f});
    screen.find("crate")->setRotation(0.0f);
    screen.find("crate")->getComponent<engine::SpriteRenderer>()->setSize({0.6f, 0.6f});
    screen.find("crate")->getComponent<engine::SpriteRenderer>()->setColor({1, 1, 1, 1});
    car.getComponent<engine::SpriteRenderer>()->setSprite("stripes");
    const SDL_Surface& again = stage.frame();
    EXPECT_EQ(sdltest::find(again, kYellow, 12).count, 0) << "the crate under the car";
    EXPECT_TRUE(sdltest::near(sdltest::pixel(again, kWidth / 2, kHeight / 2), kCyan, 12));
    EXPECT_GT(stage.renderer->groundCache()->chunksBuilt(), 0u);
}

}  // namespace

namespace {

// The ground above, and two patches with images of their own far from the camera.
void buildGroundWithFarPatches(engine::Screen& s) {
    buildGround(s);
    auto& far = s.createObject("far").addComponent<engine::FilledPolygon>(
        std::vector<engine::Vec2>{{60, -2}, {64, -2}, {64, 2}, {60, 2}});
    far.setTexture("lid");
    auto& farther = s.createObject("farther").addComponent<engine::FilledPolygon>(
        std::vector<engine::Vec2>{{90, -2}, {94, -2}, {94, 2}, {90, 2}});
    farther.setTexture("sand");
}

}  // namespace

// Entering a screen, its load paints the chunks in view and no more (on a grid that starts
// at the window's corner, the fewest that cover it), with nothing missing, and the first
// frame only shows them; the images only the ground out of view needs are decoded one a
// frame after that.
TEST(GroundCacheEntry, TheLoadPaintsTheViewAndTheRestComesAfter) {
    Stage stage(kWidth, kHeight, buildGroundWithFarPatches);
    sdltest::writeSprite(stage.folder, "stripes", 64, 64, 32.0f, kRed, kBlue);
    sdltest::writeSprite(stage.folder, "crate", 32, 32, 32.0f, kYellow, kGreen, true);
    sdltest::writeSprite(stage.folder, "lid", 32, 32, 32.0f, kCyan, kCyan, true);
    sdltest::writeSprite(stage.folder, "sand", 32, 32, 32.0f, kYellow, kYellow);
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const engine::GroundCache* cache = stage.renderer->groundCache();
    ASSERT_NE(cache, nullptr);
    const auto made = stage.renderer->texturesMade();
    const auto across =
                   static_cast<std::size_t>((kWidth - 1) / engine::GroundCache::kChunkSize + 1),
               down = static_cast<std::size_t>((kHeight - 1) / engine::GroundCache::kChunkSize + 1);
    EXPECT_GE(cache->chunkCount(), across * down) << "the view's textures were not made ahead";
    EXPECT_EQ(cache->chunksBuilt(), across * down) << "the view was not painted by the load";

    const Kept first(stage.frame());
    EXPECT_EQ(cache->chunksBuilt(), across * down) << "the first frame painted again";
    EXPECT_EQ(cache->paintedChunkCount(), across * down);
    EXPECT_EQ(cache->imagesWaiting(), 1u) << "the far patches' images are not left for later";
    // Only the spare chunks' textures are new in the first frame.
    EXPECT_LE(stage.renderer->texturesMade() - made,
              static_cast<std::uint64_t>(engine::GroundCache::kSpareTexturesPerFrame + 1));

    // Nothing in view is missing: the same pixels as the ground drawn shape by shape.
    stage.renderer->setGroundCache(false);
    const Kept direct(stage.frame());
    stage.renderer->setGroundCache(true);
    EXPECT_LE(unlikeNearby(*first.surface, *direct.surface, 8, 2), kHairlines);

    stage.frame();
    EXPECT_EQ(cache->imagesWaiting(), 0u);
    // Driving to the far patch paints it from the image decoded before.
    const int decoded = stage.renderer->textures().decodeCount();
    stage.screen().setCameraCenter({62.0f, 0.0f});
    const SDL_Surface& there = stage.frame();
    EXPECT_EQ(stage.renderer->textures().decodeCount(), decoded);
    EXPECT_TRUE(sdltest::near(sdltest::pixel(there, kWidth / 2, kHeight / 2), kCyan, 8));
}
