// A lost render device (a phone's app back from the background): every cache lets go of its
// textures before the next frame and makes them again, so sprites, text, backdrops, fills
// and the ground are drawn as before.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "SdlTestStage.h"
#include "engine/GameObject.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "platform/sdl/SdlPictureCache.h"
#include "platform/sdl/SdlTextures.h"
#include "platform/sdl/SdlTranslucentFills.h"

namespace {

using sdltest::color;
using sdltest::Rgb;
using sdltest::Stage;

constexpr int kWidth = 640, kHeight = 360;
using sdltest::kRed;
using sdltest::kYellow;
// Car, label, panel frame and road each have a colour of their own, so counting pixels of one
// colour tells which of them is on screen.
constexpr Rgb kFrame = sdltest::kGreen;
constexpr Rgb kGround = sdltest::kBlue;

// Copies the picture row by row, one 0xRRGGBB number per pixel, so that it can be compared after
// later frames are drawn. A pixel of 1, 2, 3 becomes 0x010203; alpha is left out.
std::vector<std::uint32_t> pixelsOf(const SDL_Surface& s) {
    std::vector<std::uint32_t> out;
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            const Rgb p = sdltest::pixel(s, x, y);
            out.push_back(std::uint32_t{p.r} << 16 | std::uint32_t{p.g} << 8 | p.b);
        }
    return out;
}

// A textured road, a car, a nine-slice panel, a translucent box and a yellow label.
struct ResetStage : ::testing::Test {
    Stage stage{
        kWidth, kHeight, [](engine::Screen& s) {
            s.setBackground({0, 0, 0, 1});
            // Ten units over 360 pixels make 36 pixels a unit, so the road's 16 by 2 units cover
            // about 576 by 72 pixels.
            s.setCameraViewHeight(10.0f);
            auto& road = s.createObject("road").addComponent<engine::FilledPolygon>(
                std::vector<engine::Vec2>{{-8, -4}, {8, -4}, {8, -2}, {-8, -2}});
            road.setTexture("ground");
            s.createObject("car").addComponent<engine::SpriteRenderer>("car");
            auto& panel = s.createObject("panel");
            panel.addComponent<engine::RectTransform>().place({0, 0}, {10, 10}, {200, 120}, {0, 0});
            auto& backdrop = panel.addComponent<engine::Image>();
            backdrop.sprite = "panel";
            // Lets the picture fill the whole 200 by 120 box instead of keeping its own
            // proportions.
            backdrop.preserveAspect = false;
            auto& shade = s.createObject("shade");
            shade.addComponent<engine::RectTransform>().place({1, 0}, {-10, 10}, {150, 100},
                                                              {1, 0});
            // With no sprite and half alpha, this image is drawn as a translucent fill, which
            // brings that cache into the test.
            shade.addComponent<engine::Image>().color = {1, 1, 1, 0.5f};
            auto& title = s.createObject("title");
            title.addComponent<engine::RectTransform>().place({0.5f, 1}, {0, -40}, {500, 60});
            auto& label = title.addComponent<engine::Label>();
            label.setText("Lap 1/3");
            label.fontSize = 80;
            label.color = color(kYellow);
        }};

    // The files go into the stage's own folder, so they can be written only once the stage exists,
    // and must be there before a test calls load().
    ResetStage() {
        sdltest::writeSprite(stage.folder, "car", 16, 16, 16.0f, kRed, kRed);
        sdltest::writeSprite(stage.folder, "ground", 16, 16, 4.0f, kGround, kGround);
        sdltest::writeFramedSprite(stage.folder, "panel", 32, 8, kFrame, {20, 20, 20});
    }
};

// Works by counting: each cache's tally is noted before the reset and must have grown after it,
// while the pixels must not have changed. A cache that kept a lost texture would fail the first
// check even if the picture happened to look right.
TEST_F(ResetStage, ALostDeviceHasEveryTextureMadeAgainAndTheFrameDrawnAsBefore) {
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    // Past the first frames, which make the ground's spare chunks a few at a time.
    for (int i = 0; i < 30; ++i) stage.frame();
    const std::vector<std::uint32_t> before = pixelsOf(stage.frame());
    {
        // Shows that the things to be compared are really on screen; two frames both missing the
        // car would otherwise count as equal.
        const SDL_Surface& shot = stage.frame();
        ASSERT_GT(sdltest::find(shot, kRed).count, 1000) << "the car";
        ASSERT_GT(sdltest::find(shot, kYellow, 40).count, 200) << "the label";
        ASSERT_GT(sdltest::find(shot, kFrame).count, 1000) << "the panel";
        ASSERT_GT(sdltest::find(shot, kGround).count, 1000) << "the road";
    }
    engine::SdlRenderer& renderer = *stage.renderer;
    const int images = renderer.textures().texturesMade();
    const int text = renderer.text().texturesMade();
    const std::uint64_t pictures = renderer.pictures().composed();
    const int fills = renderer.fills().texturesMade();
    const std::uint64_t chunks = renderer.groundCache()->texturesMade();
    stage.frame();
    // The total is set against the sum of tallies taken before the extra frame, so growth in any
    // of the five caches would break the equality. Growth seen later is then due to the reset.
    EXPECT_EQ(renderer.texturesMade(),
              static_cast<std::uint64_t>(images + text + fills) + pictures + chunks)
        << "a steady frame makes nothing";

    // The reset is only announced through SDL's event queue; the device itself keeps working. The
    // next frame has to pick the event up.
    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&reset);
    // The very first frame after the event is the one compared, so a cache that recovers a frame
    // late fails.
    const std::vector<std::uint32_t> after = pixelsOf(stage.frame());
    EXPECT_EQ(renderer.deviceResets().applied(), 1);
    EXPECT_GT(renderer.textures().texturesMade(), images) << "the sprites' textures";
    EXPECT_GT(renderer.text().texturesMade(), text) << "the label's picture";
    EXPECT_GT(renderer.pictures().composed(), pictures) << "the panel's backdrop";
    EXPECT_GT(renderer.fills().texturesMade(), fills) << "the translucent box's strip";
    EXPECT_GT(renderer.groundCache()->texturesMade(), chunks) << "the ground's chunks";
    EXPECT_TRUE(after == before) << "the frame after the reset differs from the one before";
}

// This event says that render targets lost their contents while other textures remain. Composed
// pictures must therefore be made again, but the count of sprite textures must stay exactly the
// same.
TEST_F(ResetStage, LostTargetsHaveOnlyWhatWasDrawnIntoThemMadeAgain) {
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    // One frame is enough here, as the ground's chunks aren't counted in this test.
    const std::vector<std::uint32_t> before = pixelsOf(stage.frame());
    engine::SdlRenderer& renderer = *stage.renderer;
    const int images = renderer.textures().texturesMade();
    const std::uint64_t pictures = renderer.pictures().composed();
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    const std::vector<std::uint32_t> after = pixelsOf(stage.frame());
    EXPECT_GT(renderer.pictures().composed(), pictures);
    EXPECT_EQ(renderer.textures().texturesMade(), images) << "plain textures survive it";
    EXPECT_TRUE(after == before);
}

}  // namespace
