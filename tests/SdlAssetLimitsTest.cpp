// Asset files that would crash or hang the windowed game: a picture claiming a size no
// screen needs, a pipe where a sprite should be, a damaged font. Each is named and skipped,
// and the game draws on.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "SdlTestStage.h"
#include "engine/Notices.h"
#include "engine/media/ImageHeader.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlTextures.h"

namespace {

bool saidOnce(const std::vector<std::string>& notices, const std::string& part) {
    int n = 0;
    for (const auto& notice : notices) n += notice.find(part) != std::string::npos;
    return n == 1;
}

// The first bytes of a PNG of the given size, as a crafted file would have them.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = "\x89PNG\r\n\x1a\n";
    bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((v >> shift) & 0xFF);
    bytes += std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');  // 8-bit RGBA; a wrong CRC
    return bytes + std::string(64, '\0');
}

TEST(ImageHeader, ReadsTheSizeOfEachFormatWithoutDecoding) {
    const std::string gif = std::string("GIF89a") + "\x30\x75" + "\x10\x00" + std::string(8, '\0');
    std::string bmp = "BM" + std::string(24, '\0');
    bmp[18] = '\x40';
    bmp[22] = '\xf0';  // -16 as a little-endian int32: stored top row first
    bmp[23] = bmp[24] = bmp[25] = '\xff';
    const std::string jpeg =
        std::string("\xFF\xD8\xFF\xE0\x00\x04xx\xFF\xC0\x00\x11\x08\x75\x30\x00\x20", 17);
    const struct {
        const char* what;
        std::string bytes;
        int width, height;
    } cases[] = {
        {"png", pngHeader(30000, 20), 30000, 20},
        {"gif", gif, 30000, 16},
        {"bmp", bmp, 64, 16},
        {"jpeg", jpeg, 32, 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto header = engine::ImageHeader::read(c.bytes);
        ASSERT_TRUE(header.has_value());
        EXPECT_EQ(header->width, c.width);
        EXPECT_EQ(header->height, c.height);
    }
    EXPECT_FALSE(engine::ImageHeader::read("not an image at all").has_value());
    EXPECT_FALSE(engine::ImageHeader::read(pngHeader(1, 1).substr(0, 20)).has_value());
}

TEST(SdlAssetLimits, AHugePictureAndAPipeAreNamedAndSkipped) {
    sdltest::Stage stage(200, 150);
    if (!stage.ok()) GTEST_SKIP() << stage.error();
    sdltest::writeSprite(stage.folder, "fine", 8, 8, 8, {255, 0, 0}, {0, 255, 0});
    stage.folder.write("sprites/huge.png", pngHeader(30000, 30000));
    ASSERT_EQ(mkfifo((stage.folder.path() / "sprites" / "pipe.png").c_str(), 0644), 0);

    alarm(30);  // a pipe opened for reading would block here for good
    engine::SdlTextures& textures = stage.renderer->textures();
    EXPECT_EQ(textures.get("huge.png"), nullptr);
    EXPECT_EQ(textures.pixels("huge.png"), nullptr);
    EXPECT_EQ(textures.get("pipe.png"), nullptr);
    EXPECT_NE(textures.get("fine.png"), nullptr);
    alarm(0);
    EXPECT_EQ(textures.decodeCount(), 1) << "only the sound picture reached the decoder";
    const auto& notices = stage.engine->notices().history();
    EXPECT_TRUE(saidOnce(
        notices, "sprites/huge.png could not be loaded: it claims to be 30000 by 30000 pixels"))
        << testing::PrintToString(notices);
    EXPECT_TRUE(saidOnce(notices, "sprites/pipe.png could not be loaded: not a file"))
        << testing::PrintToString(notices);
}

// A damaged font is said on screen, in the system's copy of the font, and the game's text is
// drawn in that copy.
TEST(SdlAssetLimits, ADamagedFontIsSaidAndTheSystemCopyDrawsTheText) {
    if (!std::filesystem::exists(std::string(engine::SdlFonts::kSystemFolder) +
                                 engine::SdlFonts::kRegular))
        GTEST_SKIP() << "no system copy of the font to fall back on";
    sdltest::prepareEnvironment();
    engine::SdlLibraries libraries;
    if (!libraries.ok()) GTEST_SKIP() << libraries.error();
    testfiles::TempFolder folder;
    folder.write("fonts/DejaVuSans.ttf", std::string("\0\1\0\0", 4) + std::string(5000, '\x5a'));
    engine::SdlFileSystem files(folder.path().string());
    engine::SdlFonts fonts(files);
    EXPECT_TRUE(fonts.ok());
    ASSERT_EQ(fonts.warnings().size(), 1u) << testing::PrintToString(fonts.warnings());
    EXPECT_NE(fonts.warnings()[0].find(
                  "The font fonts/DejaVuSans.ttf could not be opened (it is damaged"),
              std::string::npos)
        << fonts.warnings()[0];
    EXPECT_NE(fonts.get(false, 20), nullptr);

    // Through the renderer the warning becomes a notice, shown and echoed on stderr.
    engine::SdlWindow::Options o;
    o.width = 200;
    o.height = 150;
    o.hidden = true;
    engine::SdlWindow window(o);
    if (!window.ok()) GTEST_SKIP() << window.error();
    engine::Notices notices;
    testing::internal::CaptureStderr();
    {
        engine::SdlRenderer renderer(
            window, files, notices, engine::SdlRenderer::Options{.vsync = false, .software = true});
    }
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(notices.pending().size(), 1u) << testing::PrintToString(notices.pending());
    EXPECT_NE(notices.pending()[0].find("fonts/DejaVuSans.ttf could not be opened"),
              std::string::npos);
    EXPECT_NE(said.find(notices.pending()[0]), std::string::npos) << said;
}

}  // namespace
