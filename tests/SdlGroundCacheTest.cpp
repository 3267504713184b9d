// The ground kept in chunk textures: the same pixels as drawing every shape each frame,
// wherever the camera looks, and a changed shape is seen at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "SdlTestStage.h"
#include "engine/GameObject.h"
#include "engine/media/FilledPolygon.h"

namespace {

using sdltest::Rgb;
using sdltest::Stage;

constexpr int kWidth = 640, kHeight = 360;
constexpr Rgb kRed{230, 30, 30};
constexpr Rgb kBlue{40, 60, 230};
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
                    const int bx = std::clamp(x + dx, 0, b.w - 1), by = std::clamp(y + dy, 0, b.h - 1);
                    alike = sdltest::near(sdltest::pixel(a, x, y), sdltest::pixel(b, bx, by), tolerance);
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
}

class GroundCacheStage : public ::testing::Test {
  protected:
    GroundCacheStage() : stage(kWidth, kHeight, buildGround) {
        // Fine texels (about one a pixel), so a texel landing one off moves an edge by a pixel.
        sdltest::writeSprite(stage.folder, "stripes", 64, 64, 32.0f, kRed, kBlue);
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
    for (engine::Vec2 center : {engine::Vec2{0.0f, 0.0f}, engine::Vec2{2.5f, -1.0f},
                                engine::Vec2{-7.0f, 3.5f}, engine::Vec2{0.37f, 0.21f},
                                engine::Vec2{-4.11f, 1.93f}})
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

}  // namespace
