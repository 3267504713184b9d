// The three menus, a race, its results, the advert's video and a wreck drawn in a window of each
// display's size and density, saved under the build's test-output/layout/<display>/ to be looked
// at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "WindowTestSession.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "platform/sdl/SdlRenderer.h"
#include "race/CarController.h"
#include "state/passingData.h"

namespace {

struct Display {
    const char* name;
    int width;
    int height;
    float dpi;
};

// The names have an underscore where the display option takes an @, because each one also becomes
// part of a test name, and googletest accepts only letters, digits and underscores there.
const Display kShotDisplays[] = {
    {"1136x640_326", 1136, 640, 326},   {"1170x540_400", 1170, 540, 400},
    {"2400x1080_400", 2400, 1080, 400}, {"1024x768_132", 1024, 768, 132},
    {"2560x1080_96", 2560, 1080, 96},
};

class DisplayShots : public ::testing::TestWithParam<Display> {};

// Plays one session from garage to wreck, each step relying on the screen the one before it left.
// The passingData state is static and outlives a session, so it is reset at the start and again at
// the end.
TEST_P(DisplayShots, MenusRaceAndResults) {
    const Display& d = GetParam();
    passingData::resetForTests();
    WindowSession::Options options = sdltest::hiddenWindow();
    options.width = d.width;
    options.height = d.height;
    options.dpi = d.dpi;
    WindowSession session(options);
    ASSERT_TRUE(session.ok()) << session.error();
    const auto folder = std::filesystem::path(SIDEWAYS_TEST_OUTPUT) / "layout" / d.name;
    std::filesystem::create_directories(folder);
    Game& game = session.game();
    AutomationRunner& run = game.runner();
    // Saves one picture after the given time and checks that the captured surface has the
    // display's exact pixel size. The numbers in the file names set the order for looking through
    // them, not the order of shooting: 4-upgrades is taken before 2-tracks.
    auto shoot = [&](const std::string& file, float seconds) {
        std::string error;
        EXPECT_TRUE(session.screenshot((folder / (file + ".png")).string(), seconds, error))
            << error;
        EXPECT_EQ(session.renderer().capture()->w, d.width) << file;
        EXPECT_EQ(session.renderer().capture()->h, d.height) << file;
    };
    session.game().start();
    shoot("1-garage", 0.5f);
    // The shop as a player reaches it: the first car bought, then its upgrades.
    run.command("click raceButton");
    run.command("click upgradeButton");
    EXPECT_EQ(run.command("screen")["screen"], "upgrade_car");
    shoot("4-upgrades", 0.5f);
    run.command("load Level_Select");
    shoot("2-tracks", 3.0f);
    run.command("click btleft");
    // Two pictures of one page: 0.4 seconds after the click it is still sliding in, and six
    // seconds further on it has come to rest.
    shoot("3-how-to-play-sliding", 0.4f);
    shoot("3-how-to-play", 6.0f);
    // The race as a player starts it: back to the tracks, Race on the first.
    run.command("click btright");
    run.command("click raceButton");
    EXPECT_EQ(run.command("screen")["screen"], "Level 1");
    shoot("5-countdown", 1.0f);
    shoot("6-race", 4.0f);
    run.command("click PauseClicked");
    shoot("7-pause", 0.2f);
    run.command("click ResumeClicked");
    // Drives the lap by putting the car on each zone in order, with two frames at each for the
    // zone to notice it. Setting lapstodo to 1 every time keeps this the last lap, so the finish
    // line ends the race.
    for (const char* zone :
         {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
        CarController::find(game.engine())->lapstodo = 1;
        const auto at = run.command(std::string("show ") + zone);
        run.command("place " + at["x"].dump() + " " + at["y"].dump() + " 0");
        run.command("frames 2");
    }
    // The advert has to be loaded before the results are shot and before doubleButton is clicked,
    // since that click opens the video in the next picture.
    run.command("advert load");
    shoot("8-results", 3.0f);
    run.command("click doubleButton");
    shoot("9-video", 0.5f);
    run.command("advert close");
    run.command("load Level 1");
    run.command("seconds 4.1");
    // With Damage down to 0.1, the single IncurrDamage call is enough to wreck the car without
    // steering it into anything. The 4.1 seconds before it let the countdown run out first.
    CarController::find(game.engine())->Damage = 0.1f;
    CarController::IncurrDamage(game.engine());
    shoot("10-wreck", 3.5f);
    passingData::resetForTests();
}

// The window resized to a phone's shape and density: the menu is laid out again for it.
TEST(DisplayShotsTurned, TheGarageFollowsItsWindow) {
    passingData::resetForTests();
    WindowSession::Options options = sdltest::hiddenWindow();
    options.width = 1280;
    options.height = 720;
    options.dpi = 96;
    WindowSession session(options);
    ASSERT_TRUE(session.ok()) << session.error();
    const auto folder = std::filesystem::path(SIDEWAYS_TEST_OUTPUT) / "layout" / "turned";
    std::filesystem::create_directories(folder);
    session.game().start();
    // The session opens at 1280x720 and 96 dpi, so both shape and density change here. The
    // answer's laidOutFor tells which display the menu was built for, and the capture size below
    // shows that the window's pixels changed as well.
    const auto answer = session.game().runner().command("display 1170x540@400");
    EXPECT_EQ(answer["laidOutFor"], nlohmann::json::array({1170, 540, 400})) << answer;
    std::string error;
    EXPECT_TRUE(session.screenshot((folder / "garage-1170x540_400.png").string(), 0.2f, error))
        << error;
    EXPECT_EQ(session.renderer().capture()->w, 1170);
    EXPECT_EQ(session.renderer().capture()->h, 540);
    passingData::resetForTests();
}

// Runs the test once per display. The lambda replaces the default numeric suffix with the
// display's name, so a failure reads as Layout/DisplayShots.MenusRaceAndResults/1136x640_326.
INSTANTIATE_TEST_SUITE_P(Layout, DisplayShots, ::testing::ValuesIn(kShotDisplays),
                         [](const ::testing::TestParamInfo<Display>& d) {
                             return std::string(d.param.name);
                         });

}  // namespace
