// A race in the real window, drawn every frame: once it runs, its frames make no texture,
// though the clock, the speed and the drift score change on nearly every one of them.
#include <gtest/gtest.h>

#include "WindowTestSession.h"
#include "app/Autopilot.h"
#include "app/Game.h"
#include "app/WindowMain.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Label.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlTextCache.h"
#include "race/CarController.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(SdlSteadyRace, MakesNoTextureAFrameAfterItsFirstSecond) {
    WindowSession::Options options = sdltest::hiddenWindow();
    WindowSession session(options);
    ASSERT_TRUE(session.ok()) << session.error();
    engine::Engine& engine = session.game().engine();
    constexpr int kLevel = 15;  // the track with the most fixtures
    handOverRace(kLevel, maxedCar(0));
    ASSERT_TRUE(engine.loadScreenNow(RaceScreen::name(kLevel)));
    CarController* car = CarController::find(engine);
    ASSERT_NE(car, nullptr);
    Autopilot pilot(engine, loadTrackMap(engine.files(), RaceScreen::trackFile(kLevel)).racingLine);
    engine.setPhysicsStepHook([&] { pilot.step(*car); });

    int frames = 0;
    while (!car->Game_Playing && frames < 10 * 60) {
        session.frame(kFrame);
        ++frames;
    }
    ASSERT_TRUE(car->Game_Playing) << "the countdown never ended";
    for (int i = 0; i < 60; ++i) session.frame(kFrame);  // its first second

    const engine::SdlRenderer& renderer = session.renderer();
    engine::SdlTextCache& text = session.renderer().text();
    const auto made = renderer.texturesMade();
    const int rendered = text.linesRendered();
    const engine::Label* clock = engine.find("timerText")->getComponent<engine::Label>();
    const std::string clockBefore = clock->text();
    for (int i = 0; i < 6 * 60; ++i) {
        session.frame(kFrame);
        EXPECT_EQ(renderer.texturesMade(), made) << "a texture was made on frame " << i;
        if (renderer.texturesMade() != made) break;
    }
    EXPECT_NE(clock->text(), clockBefore) << "the race did not run";
    EXPECT_EQ(text.linesRendered(), rendered) << "changing labels were rendered again";
    engine.setPhysicsStepHook({});
}

}  // namespace
