/*
 * Puts a hand-built "Level 1" inside a real Game and gives the tests short verbs to drive it.
 * Stage registers its builder when it is constructed, and the engine runs that builder on load and
 * again on a restart, so references taken before a reload must be fetched anew. The race figures
 * travel through the static passingData, so a test sets them before load. The helpers look objects
 * up by name on the active screen and need a successful load first. Time moves only through frame
 * calls, so a run does not depend on the machine's clock.
 */
#pragma once

// A small race screen for the race tests: the car with its body, collider, sounds, trails
// and fire; the HUD labels, bars, images and panels as plain objects; the six named zones,
// a damage zone and two overlapping sand zones laid out in a row well apart; an advert
// stand-in on "adObject". Driven headless with fixed frame steps.

#include <filesystem>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/media/Animator.h"
#include "engine/media/SoundSource.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/Trail.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "race/AccelDown.h"
#include "race/AdvertHooks.h"
#include "race/AudioScript.h"
#include "race/BrakeDown.h"
#include "race/Camera.h"
#include "race/CarController.h"
#include "race/IncurrDamage.h"
#include "race/TurnLeft.h"
#include "race/TurnRight.h"
#include "race/finsh_line.h"
#include "race/in_sand.h"
#include "state/passingData.h"

namespace racetest {

// Counts what the race asks of the advert component.
class FakeAdverts : public engine::Component, public RaceAdverts {
  public:
    // Both counts belong to the component, which build creates anew, so they start from zero again
    // after a restart.
    int banners = 0;
    int rewardShows = 0;
    void requestBanner() override { ++banners; }
    void ShowRewardAd() override { ++rewardShows; }
};

// Stage keeps a copy and reads it again at each build, so a restarted race has the same settings
// as the first.
struct StageOptions {
    bool soundsOn = true;
    // When false, "adObject" is not created at all and adverts() returns null.
    bool withAdverts = true;
    float driftFactorSlippy = 1.0f;
    std::filesystem::path dataDir;  // empty: in-memory store
};

// Sixty of these make one second, so the four-second countdown takes 240 frames.
inline constexpr float kFrame = 1.0f / 60.0f;
// Thirty units below the row of zones at y = 0. The largest zone reaches down only to y = -3, so a
// car here touches none of them.
inline const engine::Vec2 kHome{0.0f, -30.0f};

// The stock figures most tests race with: traction 12 puts the drift threshold at 2.5.
inline void chooseCarAndTrack() {
    // passingData is static and outlives a Stage, so the reset comes first and the figures are
    // laid over a known state.
    passingData::resetForTests();
    passingData::currentcarTopSpeed = 16;
    passingData::currentcarHandling = 20;
    // The threshold tests expect 30 / traction: 30 / 12 = 2.5, while a traction of 10 gives 3.
    passingData::currentcarTraction = 12;
    passingData::currentcarDamage = 40;
    passingData::car_index = 0;
    passingData::currentLevel = 1;
    passingData::lapstodo = 3;
    passingData::Cash = 15000;
    // Minutes, seconds and hundredths. The targets tighten from one minute for the first star to
    // 25 seconds for the third.
    passingData::scoretobeat1 = "01:00:00";
    passingData::scoretobeat2 = "00:42:00";
    passingData::scoretobeat3 = "00:25:00";
}

// Owns the game and the builder of its race screen. The registered builder holds a pointer to this
// object, so a Stage has to stay where it was constructed while its engine is in use.
class Stage {
  public:
    explicit Stage(StageOptions options = {}) : options_(options), game_(gameOptions(options)) {
        engine::Engine& e = engine();
        // Empty screens under the names the race can leave for, so that an exit has something to
        // load and the test can check which one became active.
        for (const char* other : {"Home_Screen", "upgrade_car", "Level_Select"})
            e.registerScreen(other, [](engine::Screen&) {});
        // The builder runs at load time, not here, and reads options_ through the captured
        // pointer.
        e.registerScreen("Level 1", [this](engine::Screen& s) { build(s); });
    }

    engine::Engine& engine() { return game_.engine(); }
    Game& game() { return game_; }
    // Loads at once, so objects can be looked up straight after. RestartRace differs: the tests
    // run a frame before they look at the new screen.
    bool load() { return engine().loadScreenNow("Level 1"); }

    // Needs a loaded screen whose "Car" is active, because find gives null for a hidden car and
    // the result is dereferenced unchecked.
    CarController& car() { return *CarController::find(engine()); }
    engine::RigidBody& body() { return *engine().find("Car")->body(); }
    // Finds hidden objects as well, which shown() depends on: a closed finishPanel must be found
    // before it can be reported as closed. Returns null for a name that is not on the screen.
    engine::GameObject* object(const std::string& name) {
        return engine().activeScreen()->findAny(name);
    }
    // Takes the parents into account: start3 counts as hidden once startpanel is switched off,
    // whatever its own state.
    bool shown(const std::string& name) { return object(name)->activeInHierarchy(); }
    std::string text(const std::string& name) {
        return object(name)->getComponent<engine::Label>()->text();
    }
    engine::SoundSource& sound(const std::string& name) {
        return *object(name)->getComponent<engine::SoundSource>();
    }
    FakeAdverts* adverts() {
        engine::GameObject* ads = object("adObject");
        return ads != nullptr ? ads->getComponent<FakeAdverts>() : nullptr;
    }

    // Each pass is one engine frame of dt seconds. The engine decides how many physics steps fit
    // in it, so use physicsStep where the exact number matters.
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) engine().frame(dt);
    }
    // One frame of exactly one physics step.
    void physicsStep() { engine().frame(engine::Engine::kPhysicsStep); }
    // Runs the countdown out: the race is running afterwards.
    void startRace() { frames(4 * 60 + 1); }

    // Puts the car at rest into a zone (or anywhere) and lets one physics step notice it.
    void driveInto(const std::string& zone) { placeAt(object(zone)->position()); }
    // The velocity is cleared before the step, otherwise the car would drift off the chosen spot
    // while the physics looks for overlaps.
    void placeAt(engine::Vec2 where) {
        body().teleport(where, 0.0f);
        body().setVelocity({});
        physicsStep();
    }
    // Runs the zones of one lap in order and crosses the finish line.
    void lap() {
        // The checkpoints come in order with the finish line last. The pit stop is not part of a
        // lap.
        for (const char* zone :
             {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
            // Going home after each zone makes the car leave it, so the next visit, even one lap
            // later, is a fresh entry.
            driveInto(zone);
            placeAt(kHome);
        }
    }

    // The pointer number is worked out from the control's name, so release must be given the same
    // name to lift the same finger.
    void press(const std::string& control) {
        engine().ui().pressObject(*object(control), pointerFor(control));
    }
    void release(const std::string& control) {
        engine().ui().releasePointer(pointerFor(control), false);
    }
    // One touch beginning in the next frame, on no control.
    void tap() {
        // Number 900 lies outside the 100 to 149 that pointerFor gives, so a tap never gets mixed
        // up with a held pedal.
        engine::PointerInput touch;
        touch.id = 900;
        touch.phase = engine::PointerPhase::Began;
        touch.tapOnly = true;
        engine().input().queue(touch);
    }

  private:
    // Static and fed by parameter because it is called in the constructor's initialiser list,
    // before game_ exists.
    static Game::Options gameOptions(const StageOptions& stage) {
        Game::Options o;
        o.dataDir = stage.dataDir;
        // An empty dataDir selects the in-memory store; naming a directory switches that off.
        o.inMemory = stage.dataDir.empty();
        o.assetDir = SIDEWAYS_TEST_FIXTURES "/race";
        o.echoNotices = false;
        return o;
    }

    int pointerFor(const std::string& control) {
        // The remainder is 0 to 49, giving 100 to 149. One name yields the same number throughout
        // a run, so no table of held pointers is needed.
        return 100 + static_cast<int>(std::hash<std::string>{}(control) % 50);
    }

    // Creates the object and returns the component on it. With a parent, the object is shown and
    // hidden along with that panel.
    template <class T>
    T& ui(engine::Screen& s, const std::string& name, engine::GameObject* parent = nullptr) {
        return s.createObject(name, parent).addComponent<T>();
    }

    // The corners are relative to the object, so the zone is a square centred on `at`: the default
    // half of 1.5 makes it 3 by 3.
    engine::PolygonCollider& zone(engine::Screen& s, const std::string& name, engine::Vec2 at,
                                  float half = 1.5f) {
        engine::GameObject& z = s.createObject(name);
        z.setPosition(at);
        return z.addComponent<engine::PolygonCollider>(
            std::vector<std::vector<engine::Vec2>>{
                {{-half, -half}, {half, -half}, {half, half}, {-half, half}}},
            true);
    }

    // Wires by hand what the controller needs. The controller is added before its pointers are
    // filled in, so its set-up, which writes to those labels, has to run after the assignments
    // below.
    void build(engine::Screen& s) {
        engine::GameObject& carObject = s.createObject("Car");
        carObject.setTag("Car");
        carObject.setPosition(kHome);
        auto& rigid = carObject.addComponent<engine::RigidBody>();
        carObject.addComponent<engine::PolygonCollider>(std::vector<std::vector<engine::Vec2>>{
            {{-0.5f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {-0.5f, 1.0f}}});
        // Unit mass and no damping keep the sums plain: a push of 8/3 for one step gives a speed
        // of exactly 8/3 times the step, with nothing lost on the way.
        rigid.setMass(1.0f);
        rigid.setLinearDamping(0.0f);
        rigid.setAngularDamping(0.0f);
        carObject.addComponent<engine::SpriteRenderer>();
        auto& audio = carObject.addComponent<AudioScript>();
        auto& controller = carObject.addComponent<CarController>();

        // Makes a source as a child of the car and returns the component's address for the audio
        // script to hold. Of the six, only Startup does not loop.
        auto sound = [&](const char* name, const char* clip, bool loop) {
            return &s.createObject(name, &carObject).addComponent<engine::SoundSource>(clip, loop);
        };
        audio.Startup = sound("Startup", "startup", false);
        audio.Idle = sound("Idle", "idle", true);
        audio.Low_Revs = sound("Low_Revs", "low_revs", true);
        audio.High_Revs = sound("High_Revs", "high_revs", true);
        audio.Skid = sound("Skid", "skid", true);
        audio.Accel = sound("Accel", "accel", true);

        engine::GameObject& left = s.createObject("leftWheel", &carObject);
        left.addComponent<engine::Trail>();
        engine::GameObject& right = s.createObject("rightWheel", &carObject);
        right.addComponent<engine::Trail>();
        auto& fire = s.createObject("fire", &carObject).addComponent<engine::Animator>();
        fire.setSprite("fire");

        CarController& c = controller;
        c.AudioS = &audio;
        // The sources exist either way, so a test with sounds off can check that they stay silent.
        c.Sounds_On = options_.soundsOn;
        c.driftFactorSlippy = options_.driftFactorSlippy;
        c.leftWheel = &left;
        c.rightWheel = &right;
        c.fire = &fire;
        c.timerText = &ui<engine::Label>(s, "timerText");
        c.speedText = &ui<engine::Label>(s, "speedText");
        c.driftText = &ui<engine::Label>(s, "driftText");
        c.driftTopScoreText = &ui<engine::Label>(s, "driftTopScoreText");
        c.lapTopScoreText = &ui<engine::Label>(s, "lapTopScoreText");
        c.track_time = &ui<engine::Label>(s, "track_time");
        c.laps = &ui<engine::Label>(s, "laps");
        c.damageSlider = &ui<engine::Bar>(s, "damageSlider");
        c.crashPanel = &s.createObject("crashPanel");
        c.startpanel = &s.createObject("startpanel");
        c.finishPanel = &s.createObject("finishPanel");
        c.Pause_Menu = &s.createObject("Pause_Menu");
        // The four captions sit under startpanel, so closing the panel at the end of the countdown
        // hides them too.
        c.start3 = &ui<engine::Label>(s, "start3", c.startpanel);
        c.start2 = &ui<engine::Label>(s, "start2", c.startpanel);
        c.start1 = &ui<engine::Label>(s, "start1", c.startpanel);
        c.startGO = &ui<engine::Label>(s, "startGO", c.startpanel);
        // These results sit under finishPanel and stay out of sight until it opens, though text()
        // can read them at any time.
        c.totalCash = &ui<engine::Label>(s, "totalCash", c.finishPanel);
        c.earnedCash = &ui<engine::Label>(s, "earnedCash", c.finishPanel);
        c.earnedStars = &ui<engine::Label>(s, "earnedStars", c.finishPanel);
        c.raceSummary = &ui<engine::Label>(s, "raceSummary", c.finishPanel);
        c.star1 = &ui<engine::Image>(s, "star1", c.finishPanel);
        c.star2 = &ui<engine::Image>(s, "star2", c.finishPanel);
        c.star3 = &ui<engine::Image>(s, "star3", c.finishPanel);
        c.finstar1Score = &ui<engine::Label>(s, "finstar1Score", c.finishPanel);
        c.finstar2Score = &ui<engine::Label>(s, "finstar2Score", c.finishPanel);
        c.finstar3Score = &ui<engine::Label>(s, "finstar3Score", c.finishPanel);
        c.doubleButton = &ui<engine::Button>(s, "doubleButton", c.finishPanel);
        // Unlike the finstar labels, these have no parent, so they do not depend on the finish
        // panel being open.
        c.star1Score = &ui<engine::Label>(s, "star1Score");
        c.star2Score = &ui<engine::Label>(s, "star2Score");
        c.star3Score = &ui<engine::Label>(s, "star3Score");

        s.createObject("AccelDown").addComponent<AccelDown>();
        s.createObject("BrakeDown").addComponent<BrakeDown>();
        s.createObject("TurnLeft").addComponent<TurnLeft>();
        s.createObject("TurnRight").addComponent<TurnRight>();
        s.createObject("Main Camera").addComponent<Camera>().target = &carObject;

        if (options_.withAdverts) s.createObject("adObject").addComponent<FakeAdverts>();

        // The order sets the positions: finishLine at x = 0, CheckPoint_1 at 20, and so on up to
        // pitstop at 100.
        const char* named[] = {"finishLine",   "CheckPoint_1", "CheckPoint_2",
                               "CheckPoint_3", "CheckPoint_4", "pitstop"};
        for (int i = 0; i < 6; ++i) {
            // Centres are 20 apart and each zone is 3 wide, so a car one unit wide standing in one
            // cannot touch the next.
            zone(s, named[i], {20.0f * static_cast<float>(i), 0.0f});
            s.findAny(named[i])->addComponent<finsh_line>();
        }
        zone(s, "damage_1", {140.0f, 0.0f});
        s.findAny("damage_1")->addComponent<IncurrDamage>();
        // Two sand traps that overlap between x = 159 and 161.
        zone(s, "sand_1", {158.0f, 0.0f}, 3.0f);
        s.findAny("sand_1")->addComponent<in_sand>();
        // sand_1 spans x = 155 to 161 and this one 159 to 165. A car at x = 160 covers 159.5 to
        // 160.5 and is wholly inside both.
        zone(s, "sand_2", {162.0f, 0.0f}, 3.0f);
        s.findAny("sand_2")->addComponent<in_sand>();
        // Something that is not the car, for zones that must ignore it.
        engine::GameObject& crate = s.createObject("crate");
        // Its tag differs from the car's "Car". It has a body and a collider of its own, so it can
        // enter a zone physically, and it starts at y = 30, clear of the row.
        crate.setTag("Untagged");
        crate.setPosition({0.0f, 30.0f});
        crate.addComponent<engine::RigidBody>();
        crate.addComponent<engine::PolygonCollider>(std::vector<std::vector<engine::Vec2>>{
            {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}});
    }

    // Declared before game_, so it is destroyed after it and the builder's settings last as long
    // as the engine that may call the builder.
    StageOptions options_;
    Game game_;
};

}  // namespace racetest
