/*
 * Turns a level number into a race screen: the number gives both the screen's name and its track
 * file, and a registered builder assembles the screen when the engine calls it. The track comes
 * first and its layout feeds the car, minimap, warning and camera. The car comes next, because its
 * controller is what the HUD, panels, particles and sound are wired to.
 */
#include "screens/RaceScreen.h"

#include "ads/admob.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "race/Camera.h"
#include "race/CarController.h"
#include "race/GhostCar.h"
#include "screens/PauseExtras.h"
#include "screens/RaceCar.h"
#include "screens/RaceGhost.h"
#include "screens/RaceHud.h"
#include "screens/RaceMinimap.h"
#include "screens/RacePanels.h"
#include "screens/RaceParticles.h"
#include "screens/RaceWrongWay.h"
#include "screens/ScreenSound.h"
#include "screens/TrackBuilder.h"

std::string RaceScreen::name(int level) {
    return "Level " + std::to_string(level);
}

std::string RaceScreen::trackFile(int level) {
    return "tracks/level" + std::to_string(level) + ".json";
}

void RaceScreen::build(engine::Screen& screen, int level) {
    engine::Engine& engine = screen.engine();
    // The track first: a broken file stops here, before anything else is made.
    const TrackLayout track = buildTrack(screen, engine.files(), trackFile(level));

    const RaceCarParts car = RaceCar::build(screen, track);
    CarController& controller = *car.controller;
    // Drawn in creation order: the HUD and its controls, then the panels over them.
    RaceHud::build(screen, controller);
    RaceWrongWay::build(screen, *car.car, track);
    // The ghost has to exist before its pause button, which is added once the panels are there.
    GhostCar& ghost = RaceGhost::build(screen, *car.car, controller);
    RaceMinimap::build(screen, *car.car, track);
    RacePanels::build(screen, controller, track.title);
    RaceGhost::addPauseButton(screen, ghost);

    // Adverts: the race finds the component by the object's name and goes on without it.
    screen.createObject("adObject").addComponent<admob>();

    engine::GameObject& cameraObject = screen.createObject("Camera");
    cameraObject.setPosition(track.startPosition);
    cameraObject.setDepth(-10.0f);
    auto& camera = cameraObject.addComponent<Camera>();
    camera.target = car.car;
    camera.viewHeight = track.viewHeight();
    // The screen's view gets the same centre and height as the Camera component, so it already
    // frames the start before that component has run.
    screen.setCameraCenter(track.startPosition);
    screen.setCameraViewHeight(camera.viewHeight);
    RaceParticles::build(screen, *car.car, cameraObject, controller);
    // A null result means no button was made, and the race then simply has no switch here.
    if (engine::Button* sound = PauseExtras::addButton(screen, "soundToggle", 1, ""))
        ScreenSound::makeSwitch(*sound);
    // Last, so that the sound toggle made just above is among the buttons it finds.
    ScreenSound::build(screen, kMusic, &controller);
}

std::vector<std::string> RaceScreen::soundClips() {
    std::vector<std::string> clips = RaceCar::soundClips();
    clips.emplace_back(kMusic);
    return clips;
}

void RaceScreen::registerAll(engine::Engine& engine) {
    // The lambda takes `level` by value because it outlives the loop. Level 3, for example,
    // registers "Level 3", whose builder later loads tracks/level3.json.
    for (int level = 1; level <= kCount; ++level)
        engine.registerScreen(name(level),
                              [level](engine::Screen& screen) { build(screen, level); });
}
