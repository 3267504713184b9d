// The whole game in a window: every screen that exists is built, drawn as the player sees
// it and saved as a PNG (in the system's temporary folder, sideways_screens/), then checked
// for a picture with text on it. And the executable's own --screenshot.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "WindowTestSession.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextCache.h"

namespace {

std::vector<std::string> gameScreens() {
    std::vector<std::string> names{"Home_Screen", "Level_Select", "upgrade_car"};
    for (int i = 1; i <= 16; ++i) names.push_back("Level " + std::to_string(i));
    return names;
}

std::filesystem::path shotFolder() {
    const auto folder = std::filesystem::temp_directory_path() / "sideways_screens";
    std::filesystem::create_directories(folder);
    return folder;
}

// A picture, not a cleared window: many colours, none covering nearly everything.
void expectAPicture(const SDL_Surface& shot, const std::string& what) {
    std::map<std::uint32_t, int> colours;
    for (int y = 0; y < shot.h; y += 2)
        for (int x = 0; x < shot.w; x += 2) {
            const sdltest::Rgb p = sdltest::pixel(shot, x, y);
            ++colours[(p.r >> 3) << 10 | (p.g >> 3) << 5 | (p.b >> 3)];
        }
    int most = 0;
    for (const auto& [colour, count] : colours) most = std::max(most, count);
    const int samples = ((shot.w + 1) / 2) * ((shot.h + 1) / 2);
    EXPECT_GT(colours.size(), 40u) << what << " looks blank";
    EXPECT_LT(most, samples * 9 / 10) << what << " is nearly one colour";
}

class EveryScreen : public ::testing::TestWithParam<std::string> {};

TEST_P(EveryScreen, IsDrawnWithItsText) {
    const std::string name = GetParam();
    WindowSession::Options options = sdltest::hiddenWindow();
    WindowSession session(options);
    ASSERT_TRUE(session.ok()) << session.error();
    engine::Engine& engine = session.game().engine();
    if (!engine.hasScreen(name)) GTEST_SKIP() << name << " is not in the game yet";
    if (name.rfind("Level ", 0) == 0) {
        std::string ignored;
        const std::string track = "tracks/level" + name.substr(6) + ".json";
        if (!engine.files().readFile(track, ignored))
            GTEST_SKIP() << name << ": its track " << track << " is not made yet";
    }
    ASSERT_TRUE(engine.loadScreenNow(name))
        << (engine.notices().history().empty() ? "" : engine.notices().history().back());

    // A second into the screen: whatever its creation started is under way.
    for (int i = 0; i < 60; ++i) session.frame(1.0f / 60.0f);
    session.renderer().captureNextFrame();
    session.frame(1.0f / 60.0f);
    const SDL_Surface* shot = session.renderer().capture();
    ASSERT_NE(shot, nullptr);
    std::string file = name;
    for (char& c : file)
        if (c == ' ') c = '_';
    std::string error;
    EXPECT_TRUE(session.renderer().saveCapture((shotFolder() / (file + ".png")).string(), error))
        << error;
    expectAPicture(*shot, name);

    // Every label with text inside the window was drawn from its own texture.
    int labels = 0;
    const engine::Vec2 canvas = engine.ui().canvasSize();
    for (const auto& object : engine.activeScreen()->objects()) {
        const auto* label = object->getComponent<engine::Label>();
        const auto* rect = object->getComponent<engine::RectTransform>();
        if (label == nullptr || rect == nullptr || label->text().empty() ||
            !object->activeInHierarchy())
            continue;
        const engine::CanvasRect r = rect->rect();
        if (r.x < canvas.x && r.y < canvas.y && r.x + r.width > 0 && r.y + r.height > 0) ++labels;
    }
    EXPECT_GT(labels, 0) << name << " shows no text";
    EXPECT_GE(static_cast<int>(session.renderer().text().entryCount()), labels) << name;
    EXPECT_GT(session.renderer().text().linesRendered(), 0) << name;
    EXPECT_TRUE(engine.notices().pending().empty() || name.rfind("Level ", 0) != 0)
        << name << " says: " << engine.notices().pending().front();
}

INSTANTIATE_TEST_SUITE_P(Game, EveryScreen, ::testing::ValuesIn(gameScreens()),
                         [](const ::testing::TestParamInfo<std::string>& screen) {
                             std::string n = screen.param;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

// The executable itself: `sideways --screenshot FILE` opens the first screen in a window,
// saves what the player sees and exits.
TEST(WindowScreenshot, TheExecutableSavesTheFirstScreen) {
    sdltest::prepareEnvironment();
    const auto file = shotFolder() / "executable_home.png";
    std::filesystem::remove(file);
    sdltest::TempFolder data;
    const std::string command = std::string("\"") + SIDEWAYS_BINARY + "\" --data \"" +
                                data.path().string() + "\" --screenshot \"" + file.string() +
                                "\" --after 0.3 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(std::filesystem::exists(file));
    SDL_Init(0);
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(argb->w, 1280);
    EXPECT_EQ(argb->h, 720);
    expectAPicture(*argb, "the first screen");
    SDL_FreeSurface(argb);
    SDL_Quit();

    // A screen that does not exist is said plainly, and no picture is left behind.
    const auto none = shotFolder() / "executable_nowhere.png";
    std::filesystem::remove(none);
    const std::string bad = std::string("\"") + SIDEWAYS_BINARY + "\" --data \"" +
                            data.path().string() + "\" --screen Nowhere --screenshot \"" +
                            none.string() + "\" 2>/dev/null";
    EXPECT_NE(std::system(bad.c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(none));
}

}  // namespace
