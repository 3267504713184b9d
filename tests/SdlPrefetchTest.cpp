// Images asked for ahead are decoded off the frame: what get() and pixels() give is what
// decoding them there and then gives, each file is decoded once for both, and a file that
// cannot be read is said once, when it is drawn, as before.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "SdlTestStage.h"
#include "platform/sdl/SdlTextures.h"

namespace {

bool saidOnce(const std::vector<std::string>& notices, const std::string& part) {
    int times = 0;
    for (const std::string& n : notices)
        if (n.find(part) != std::string::npos) ++times;
    return times == 1;
}

TEST(SdlPrefetch, PrefetchedImagesMatchImagesDecodedInTheFrame) {
    sdltest::Stage stage(200, 150);
    if (!stage.ok()) GTEST_SKIP() << stage.error();
    sdltest::writeSprite(stage.folder, "halves", 16, 12, 16, {230, 30, 30}, {40, 60, 230});
    sdltest::writeSprite(stage.folder, "clear", 8, 8, 8, {230, 30, 30}, {40, 60, 230}, true);
    engine::SdlTextures& textures = stage.renderer->textures();

    // Decoded where they are asked for: the reference.
    engine::SdlTextures direct(stage.renderer->raw(), *stage.files, stage.engine->notices());
    for (const char* image : {"halves.png", "clear.png"}) {
        textures.prefetch(image);
        textures.prefetch(image);  // once is enough
        const engine::SdlTextures::Pixels* ahead = textures.pixels(image);
        const engine::SdlTextures::Pixels* here = direct.pixels(image);
        ASSERT_NE(ahead, nullptr) << image;
        ASSERT_NE(here, nullptr) << image;
        EXPECT_EQ(ahead->width, here->width);
        EXPECT_EQ(ahead->height, here->height);
        EXPECT_EQ(ahead->opaque, here->opaque) << image;
        EXPECT_EQ(ahead->argb, here->argb) << image;
        EXPECT_NE(textures.get(image), nullptr) << image;
    }
    EXPECT_EQ(textures.decodeCount(), 2) << "an image was decoded more than once";
    EXPECT_EQ(textures.prefetching(), 0u);

    // Asked for as a texture first, then as pixels: still one decoding.
    sdltest::writeSprite(stage.folder, "late", 8, 8, 8, {230, 30, 30}, {40, 60, 230});
    textures.prefetch("late.png");
    EXPECT_NE(textures.get("late.png"), nullptr);
    EXPECT_NE(textures.pixels("late.png"), nullptr);
    EXPECT_EQ(textures.decodeCount(), 3);
}

TEST(SdlPrefetch, AnUnreadableImageIsSaidOnceWhenDrawn) {
    sdltest::Stage stage(200, 150);
    if (!stage.ok()) GTEST_SKIP() << stage.error();
    stage.folder.write("sprites/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) +
                                                 std::string("\0\0\0\rIHDR", 8) +
                                                 std::string(40, '\x07'));
    engine::SdlTextures& textures = stage.renderer->textures();
    textures.prefetch("broken.png");
    textures.prefetch("missing.png");
    EXPECT_TRUE(stage.engine->notices().history().empty()) << "said before it was drawn";
    EXPECT_EQ(textures.pixels("broken.png"), nullptr);
    EXPECT_EQ(textures.get("broken.png"), nullptr);
    EXPECT_EQ(textures.get("missing.png"), nullptr);
    const auto& notices = stage.engine->notices().history();
    EXPECT_TRUE(saidOnce(notices, "sprites/broken.png could not be loaded"))
        << testing::PrintToString(notices);
    EXPECT_TRUE(saidOnce(notices, "sprites/missing.png could not be loaded"))
        << testing::PrintToString(notices);
}

}  // namespace
