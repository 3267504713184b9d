// The race's minimap: in its corner clear of the HUD cards and the touch controls on every
// display, the track's racing line inside it, and the car's and the ghost's dots where
// they are on the track.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Screen.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Polyline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessDisplay.h"
#include "race/Minimap.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"
#include "state/passingData.h"

namespace {

// Loads race screens in a headless game and checks the minimap's geometry by reading rectangles
// and points off the live screen. One test attaches a display of each listed size and runs a frame
// before it reads the layout. The other moves the car's body along the racing line and compares
// the car's dot with the place that Minimap::toMap gives. Both need load() first, because every
// lookup goes through the active screen.
struct Display {
    const char* name;
    float width, height, dpi;
};

const Display kDisplays[] = {
    {"desktop_1280x720", 1280, 720, 96}, {"desktop_1024x768", 1024, 768, 96},
    {"phone_19_5x9", 2340, 1080, 400},   {"phone_21x9", 2520, 1080, 450},
    {"compact_phone", 1136, 640, 326},   {"tablet_4x3", 2048, 1536, 264},
};

// Strict comparisons let boxes share an edge: one spanning x 0 to 10 and one starting at x 10 do
// not overlap.
bool overlap(const engine::CanvasRect& a, const engine::CanvasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class MinimapOnRace : public ::testing::Test {
  protected:
    MinimapOnRace() : game_(options()) {}
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    // The shared race data is reset before the hand-over, so levels loaded in turn within one test
    // do not inherit each other's state.
    void load(int level) {
        passingData::resetForTests();
        handOverRace(level, stockCar(0));
        ASSERT_TRUE(engine().loadScreenNow(RaceScreen::name(level)));
    }
    engine::Engine& engine() { return game_.engine(); }
    // The name must exist on the active screen, as the result is dereferenced unchecked. Inactive
    // objects are found too, which the hidden ghost dot relies on.
    engine::GameObject& object(const std::string& name) {
        return *engine().activeScreen()->findAny(name);
    }
    engine::CanvasRect rect(const std::string& name) {
        return object(name).getComponent<engine::RectTransform>()->rect();
    }

    // Declared before game_ so that it is destroyed after it: the engine holds only a raw pointer
    // to the display.
    std::unique_ptr<engine::HeadlessDisplay> display_;
    Game game_;
};

TEST_F(MinimapOnRace, StaysClearOfTheHudAndTheControlsOnEveryDisplay) {
    load(1);
    for (const Display& d : kDisplays) {
        SCOPED_TRACE(d.name);
        display_ = std::make_unique<engine::HeadlessDisplay>(d.width, d.height, d.dpi);
        engine().setRenderer(display_.get());
        engine().frame(1.0f / 60.0f);
        const engine::Vec2 canvas = engine().ui().canvasSize();
        const engine::CanvasRect map = rect("Minimap");
        EXPECT_GE(map.x, 0.0f);
        EXPECT_GE(map.y, 0.0f);
        EXPECT_LE(map.x + map.width, canvas.x);
        EXPECT_LE(map.y + map.height, canvas.y);
        EXPECT_NEAR(map.width, map.height, 1e-3f);
        for (const char* other : {"hudLeft", "hudRight", "TurnLeft", "TurnRight", "BrakeDown",
                                  "AccelDown", "PauseClicked", "wrongWay"})
            EXPECT_FALSE(overlap(map, rect(other))) << other;
        // Detached before the next pass replaces display_, which frees the display the engine was
        // pointing at.
        engine().setRenderer(nullptr);
    }
}

TEST_F(MinimapOnRace, DrawsTheRacingLineAndPutsTheDotsWhereTheCarsAre) {
    for (int level : {1, 9, 16}) {
        SCOPED_TRACE(level);
        load(level);
        const engine::CanvasRect map = rect("Minimap");
        const auto& line = object("minimapRoad").getComponent<engine::Polyline>()->points;
        const auto racingLine =
            loadTrackMap(engine().files(), RaceScreen::trackFile(level)).racingLine;
        // The racing line, thinned to what a map this small shows.
        EXPECT_GE(line.size(), 20u);
        // Thinning may drop points but must not add any.
        EXPECT_LE(line.size(), racingLine.size());
        // Points are fractions of the map's rectangle, so both axes stay within 0 to 1 whatever
        // the display size.
        for (engine::Vec2 p : line) {
            EXPECT_GE(p.x, 0.0f);
            EXPECT_LE(p.x, 1.0f);
            EXPECT_GE(p.y, 0.0f);
            EXPECT_LE(p.y, 1.0f);
        }
        EXPECT_TRUE(map.contains(rect("minimapFinish").center()));
        // No ghost on a fresh track: no ghost dot.
        EXPECT_FALSE(object("minimapGhost").activeInHierarchy());

        const Minimap& minimap = *object("Minimap").getComponent<Minimap>();
        // The first point is kept: the line starts where the track's does.
        EXPECT_NEAR((line.front() - minimap.toMap(racingLine.front())).length(), 0.0f, 1e-6f);
        // Start, one third and two thirds of the way round: with 300 points these are 0, 100 and
        // 200.
        for (std::size_t i : {std::size_t(0), racingLine.size() / 3, racingLine.size() * 2 / 3}) {
            engine().find("Car")->body()->teleport(racingLine[i], 0.0f);
            engine().frame(1.0f / 60.0f);
            const engine::Vec2 dot = rect("minimapCar").center();
            const engine::Vec2 f = minimap.toMap(racingLine[i]);
            // Scales the fraction up to canvas units: a map at x 20, 200 wide, with f.x 0.25
            // expects the dot at x 70.
            const engine::Vec2 expected{map.x + f.x * map.width, map.y + f.y * map.height};
            EXPECT_NEAR((dot - expected).length(), 0.0f, 1.0f) << "point " << i;
            EXPECT_TRUE(map.contains(dot));
        }
    }
}

}  // namespace
