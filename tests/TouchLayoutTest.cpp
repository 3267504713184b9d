// The race's touch controls on real displays: physical size, placement under the thumbs,
// no stretching and no overlaps, measured headless through a renderer that only reports
// its pixel size and dots per inch.

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/HeadlessDisplay.h"
#include "race/CarController.h"
#include "screens/RaceHud.h"
#include "screens/Theme.h"

namespace {

struct Display {
    const char* name;
    float width;   // pixels
    float height;  // pixels
    float dpi;
};

void PrintTo(const Display& d, std::ostream* os) {
    *os << d.name;
}

const Display kDisplays[] = {
    {"desktop_1280x720", 1280, 720, 96},
    {"desktop_1024x768", 1024, 768, 96},
    {"phone_16x9", 1920, 1080, 440},
    {"phone_19_5x9", 2340, 1080, 400},
    {"phone_21x9", 2520, 1080, 450},
    {"phone_20x9_hd", 1600, 720, 270},
    // So short in landscape that the pause button's drawn size is under 9 mm there.
    {"compact_phone", 1136, 640, 326},
    {"tablet_4x3", 2048, 1536, 264},
    {"tablet_16x10", 2560, 1600, 300},
};

const char* const kTouchControls[] = {"TurnLeft", "TurnRight", "BrakeDown", "AccelDown",
                                      "PauseClicked"};

// The HUD on a screen of its own: the layout needs no track. The controller only takes the
// wiring here; it is no component of the screen.
class TouchLayout {
  public:
    TouchLayout() : game_(options()) {
        engine::Engine& e = game_.engine();
        e.registerScreen("hud", [this](engine::Screen& s) { RaceHud::build(s, wiring_); });
        e.loadScreenNow("hud");
    }

    void show(const Display& d) {
        display_ = std::make_unique<engine::HeadlessDisplay>(d.width, d.height, d.dpi);
        game_.engine().setRenderer(display_.get());
    }
    engine::Engine& engine() { return game_.engine(); }
    engine::GameObject& object(const std::string& name) {
        return *engine().activeScreen()->findAny(name);
    }
    engine::CanvasRect rect(const std::string& name) {
        return object(name).getComponent<engine::RectTransform>()->rect();
    }
    float mm(float canvasUnits) {
        const engine::Renderer& r = *engine().renderer();
        return canvasUnits * engine().ui().canvasScale() / r.dpi() * 25.4f;
    }

  private:
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    std::unique_ptr<engine::HeadlessDisplay> display_;  // outlives the engine that draws with it
    CarController wiring_;
    Game game_;
};

bool overlap(const engine::CanvasRect& a, const engine::CanvasRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

class TouchLayoutOnDisplay : public ::testing::TestWithParam<Display> {};

TEST_P(TouchLayoutOnDisplay, ControlsAreBigSquareApartAndOnScreen) {
    TouchLayout layout;
    layout.show(GetParam());
    const engine::Vec2 canvas = layout.engine().ui().canvasSize();

    for (const char* name : kTouchControls) {
        SCOPED_TRACE(name);
        const engine::CanvasRect r = layout.rect(name);
        EXPECT_GE(layout.mm(r.width), Theme::kTouchMm - 1e-3f);
        EXPECT_GE(layout.mm(r.height), Theme::kTouchMm - 1e-3f);
        EXPECT_NEAR(r.width / r.height, 1.0f, 1e-4f) << "stretched";
        EXPECT_GE(r.x, 0.0f);
        EXPECT_GE(r.y, 0.0f);
        EXPECT_LE(r.x + r.width, canvas.x + 1e-3f);
        EXPECT_LE(r.y + r.height, canvas.y + 1e-3f);
        // The whole square takes the touch, right out to its corners.
        for (engine::Vec2 p : {r.center(), engine::Vec2{r.x + 1.0f, r.y + 1.0f},
                               engine::Vec2{r.x + r.width - 1.0f, r.y + r.height - 1.0f}})
            EXPECT_EQ(layout.engine().ui().controlAt(p), &layout.object(name));
    }

    // Nothing on top of anything else: the controls and the two HUD cards.
    std::vector<std::string> laidOut(std::begin(kTouchControls), std::end(kTouchControls));
    laidOut.insert(laidOut.end(), {"hudLeft", "hudRight"});
    for (std::size_t i = 0; i < laidOut.size(); ++i)
        for (std::size_t j = i + 1; j < laidOut.size(); ++j)
            EXPECT_FALSE(overlap(layout.rect(laidOut[i]), layout.rect(laidOut[j])))
                << laidOut[i] << " / " << laidOut[j];
}

TEST_P(TouchLayoutOnDisplay, PedalsSitUnderTheThumbs) {
    TouchLayout layout;
    layout.show(GetParam());
    const engine::Vec2 canvas = layout.engine().ui().canvasSize();
    auto centre = [&](const char* name) { return layout.rect(name).center(); };

    // Steering under the left thumb, the outer button turning left.
    for (const char* name : {"TurnLeft", "TurnRight"}) {
        EXPECT_LT(centre(name).x, canvas.x / 3.0f) << name;
        EXPECT_GT(centre(name).y, canvas.y * 0.6f) << name;
    }
    EXPECT_LT(centre("TurnLeft").x, centre("TurnRight").x);
    // Throttle and brake under the right thumb, the throttle outermost.
    for (const char* name : {"BrakeDown", "AccelDown"}) {
        EXPECT_GT(centre(name).x, canvas.x * 2.0f / 3.0f) << name;
        EXPECT_GT(centre(name).y, canvas.y * 0.6f) << name;
    }
    EXPECT_GT(centre("AccelDown").x, centre("BrakeDown").x);
    // Pause well away from the pedals, at the top.
    EXPECT_LT(centre("PauseClicked").y, canvas.y * 0.25f);
}

INSTANTIATE_TEST_SUITE_P(Displays, TouchLayoutOnDisplay, ::testing::ValuesIn(kDisplays),
                         [](const ::testing::TestParamInfo<Display>& param) {
                             return std::string(param.param.name);
                         });

float pedalMm(const Display& d) {
    TouchLayout layout;
    layout.show(d);
    return layout.mm(layout.rect("AccelDown").width);
}

TEST(TouchLayout, PedalsAreLargerOnATabletThanOnAPhone) {
    EXPECT_GT(pedalMm({"tablet", 2048, 1536, 264}), 1.5f * pedalMm({"phone", 1920, 1080, 440}));
}

TEST(TouchLayout, PauseButtonGrowsToTheMinimumOnAShortDisplay) {
    TouchLayout layout;
    layout.show({"compact", 1136, 640, 326});
    // At its laid-out size it would be under the minimum here.
    ASSERT_LT(layout.mm(RaceHud::kPauseSize), Theme::kTouchMm);
    EXPECT_NEAR(layout.mm(layout.rect("PauseClicked").width), Theme::kTouchMm, 1e-3f);
}

}  // namespace
