// The race screens as the game builds them from the real track files: every reference of
// the race controller wired, the controls bound, the car driven by its pedals, and a broken
// track file that keeps the player where they were.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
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
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "race/AudioScript.h"
#include "race/Camera.h"
#include "race/CarController.h"
#include "screens/FollowParent.h"
#include "screens/RaceCar.h"
#include "screens/RaceScreen.h"
#include "screens/TrackBuilder.h"
#include "screens/TrackMap.h"
#include "state/passingData.h"

namespace {

using engine::GameObject;
using engine::Vec2;

// Checks the race screens inside a complete in-memory Game. The fixture puts stock figures into
// passingData, a test loads a screen through the engine, then moves time on in fixed frames and
// acts on the car with runner commands, queued touches or direct calls. The game reads its files
// through PatchedFiles, so a track file can be swapped between two loads. passingData is static
// and shared by the tests, so its figures have to be in place before the load that reads them.
constexpr float kFrame = 1.0f / 60.0f;

// The asset folder, with some files replaced or taken away.
class PatchedFiles : public engine::FileSystem {
  public:
    PatchedFiles() : assets_(Game::defaultAssetDir()) {}
    // Keys are compared with the exact path asked for, so a patch has to be spelled as
    // RaceScreen::trackFile returns it, such as "tracks/level7.json". std::less<> lets a
    // string_view be looked up without building a string first.
    std::map<std::string, std::optional<std::string>, std::less<>> patches;  // nullopt: missing

    // A patch wins over the folder. Returning the optional as it stands serves both kinds: text
    // goes out as the file's content, and nullopt goes out with error filled in.
    std::optional<std::string> readFile(std::string_view path, std::string& error) override {
        if (auto it = patches.find(path); it != patches.end()) {
            if (!it->second) error = "no such file";
            return it->second;
        }
        return assets_.readFile(path, error);
    }

  private:
    engine::DirectoryFileSystem assets_;
};

// The reset comes first so that the figures below stand whatever it clears; as they are static,
// they would otherwise carry over from one test to the next.
void chooseStockCar(int carIndex) {
    passingData::resetForTests();
    passingData::car_index = carIndex;
    passingData::currentcarTopSpeed = 16;
    passingData::currentcarHandling = 20;
    // The drift threshold is 30 / traction by the figures RaceSetup checks, so 20 gives 1.5. The
    // small stage in RaceStage.h races with 12, which gives 2.5.
    passingData::currentcarTraction = 20;
    passingData::currentcarDamage = 40;
    passingData::currentLevel = 1;
    passingData::lapstodo = 3;
    passingData::scoretobeat1 = "01:00:00";
    passingData::scoretobeat2 = "00:42:00";
    passingData::scoretobeat3 = "00:25:00";
}

class RaceScreenTest : public ::testing::Test {
  protected:
    RaceScreenTest() : game_(options(files_)) {
        // Runs once the Game is built, so these figures win over anything its construction may
        // have set. A test that wants another car calls chooseStockCar again before load.
        chooseStockCar(0);
        // The screens a race leaves for, as empty stand-ins, and one to come from.
        for (const char* other : {"Home_Screen", "upgrade_car", "Level_Select", "Before"})
            engine().registerScreen(other, [](engine::Screen& s) { s.createObject("stand-in"); });
    }

    // Static, since it runs in the initialiser list while the fixture itself is still being built.
    static Game::Options options(PatchedFiles& files) {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        // Handed over by address, so a patch a test makes later still reaches the next file read.
        o.files = &files;
        return o;
    }

    engine::Engine& engine() { return game_.engine(); }
    // Hands back the runner's answer unchecked. A command that fails shows up only in the
    // expectations that follow it.
    nlohmann::json run(const std::string& line) { return game_.runner().command(line); }
    // Loads the race screen of `level`; on failure says why.
    ::testing::AssertionResult load(int level) {
        // The newest notice serves as the reason for a failed load. The empty check is needed
        // because back() on an empty history is undefined.
        if (engine().loadScreenNow(RaceScreen::name(level))) return ::testing::AssertionSuccess();
        const auto& notices = engine().notices().history();
        return ::testing::AssertionFailure() << (notices.empty() ? "no notice" : notices.back());
    }
    // Looked up afresh on each call, so it follows a reload. The result is dereferenced unchecked,
    // which is why tests assert load() first.
    CarController& controller() { return *CarController::find(engine()); }
    GameObject& car() { return *engine().find("Car"); }
    // Also finds hidden objects, such as the finish panel before the finish. engine().find passes
    // over them, and several tests use its nullptr as the sign that something is hidden.
    GameObject* any(const std::string& name) { return engine().activeScreen()->findAny(name); }
    engine::CanvasRect rect(const std::string& name) {
        return engine().find(name)->getComponent<engine::RectTransform>()->rect();
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame, so a product that lands just under an
        // integer loses none: 3.9 s is 234 frames and 0.2 s is 12.
        for (int i = 0; i < static_cast<int>(s * 60.0f + 0.5f); ++i) engine().frame(kFrame);
    }
    // Only queues the touch; a frame has to run before the controls react. Began and Ended must
    // carry the same id to count as one finger.
    void touch(int id, engine::PointerPhase phase, Vec2 at) {
        engine::PointerInput p;
        p.id = id;
        p.phase = phase;
        p.position = at;
        engine().input().queue(p);
    }

    // Declared before game_, which holds its address: members are built in this order and
    // destroyed in reverse, so the files outlive the game.
    PatchedFiles files_;
    Game game_;
};

TEST_F(RaceScreenTest, EveryRaceScreenIsRegisteredWithItsTrackFile) {
    for (int level = 1; level <= RaceScreen::kCount; ++level) {
        EXPECT_TRUE(engine().hasScreen("Level " + std::to_string(level)));
        EXPECT_EQ(RaceScreen::trackFile(level), "tracks/level" + std::to_string(level) + ".json");
    }
    // The first number past the sixteen tracks. Raising RaceScreen::kCount to 17 would make the
    // loop above contradict this line, so the two change together.
    EXPECT_FALSE(engine().hasScreen("Level 17"));
}

TEST_F(RaceScreenTest, EveryReferenceOfTheControllerIsWiredToTheObjectOfItsName) {
    // Picked before the load and different from the fixture's car 0, so the "car_3" sprite checked
    // at the end proves that the choice was read.
    chooseStockCar(3);
    ASSERT_TRUE(load(1));
    CarController& c = controller();
    // Turns a component into its object and lets null through, so a missing reference is reported
    // under its name by the loop below instead of crashing here.
    auto of = [](const engine::Component* component) {
        return component != nullptr ? &component->gameObject() : nullptr;
    };
    // Each key is the name its object must have on the screen. Panels and wheels are held as
    // objects, the rest as components. AudioS sits on the car itself, hence the key "Car".
    const std::map<std::string, GameObject*> wired = {
        {"timerText", of(c.timerText)},
        {"speedText", of(c.speedText)},
        {"driftText", of(c.driftText)},
        {"driftTopScoreText", of(c.driftTopScoreText)},
        {"lapTopScoreText", of(c.lapTopScoreText)},
        {"track_time", of(c.track_time)},
        {"laps", of(c.laps)},
        {"damageSlider", of(c.damageSlider)},
        {"crashPanel", c.crashPanel},
        {"startpanel", c.startpanel},
        {"finishPanel", c.finishPanel},
        {"startGO", of(c.startGO)},
        {"start1", of(c.start1)},
        {"start2", of(c.start2)},
        {"start3", of(c.start3)},
        {"totalCash", of(c.totalCash)},
        {"earnedCash", of(c.earnedCash)},
        {"earnedStars", of(c.earnedStars)},
        {"raceSummary", of(c.raceSummary)},
        {"star1", of(c.star1)},
        {"star2", of(c.star2)},
        {"star3", of(c.star3)},
        {"star1Score", of(c.star1Score)},
        {"star2Score", of(c.star2Score)},
        {"star3Score", of(c.star3Score)},
        {"finstar1Score", of(c.finstar1Score)},
        {"finstar2Score", of(c.finstar2Score)},
        {"finstar3Score", of(c.finstar3Score)},
        {"doubleButton", of(c.doubleButton)},
        {"Pause_Menu", c.Pause_Menu},
        {"leftWheel", c.leftWheel},
        {"rightWheel", c.rightWheel},
        {"fire", of(c.fire)},
        {"Car", of(c.AudioS)},
    };
    for (const auto& [name, object] : wired) {
        SCOPED_TRACE(name);
        // Null is ruled out first: a reference left unset and a name that finds nothing would
        // otherwise compare equal and pass.
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(any(name), object);
    }
    // What the race shows from the start can be found as the game finds things.
    for (const char* shown :
         {"speedText", "laps", "track_time", "timerText", "damageSlider", "startpanel", "start3",
          "AccelDown", "BrakeDown", "TurnLeft", "TurnRight", "PauseClicked", "adObject"})
        EXPECT_NE(engine().find(shown), nullptr) << shown;
    // polyCar is no reference of the screen: updateCarCollider takes it.
    EXPECT_EQ(c.polyCar, nullptr);

    // A pointer to member lets one loop check each sound of AudioScript. Startup and Accel must
    // play once, the other four must loop.
    struct Voice {
        engine::SoundSource* AudioScript::*field;
        const char* clip;
        bool loop;
    };
    const Voice voices[] = {
        {&AudioScript::Startup, "startup", false},  {&AudioScript::Idle, "idle", true},
        {&AudioScript::Low_Revs, "low_revs", true}, {&AudioScript::High_Revs, "high_revs", true},
        {&AudioScript::Skid, "skid", true},         {&AudioScript::Accel, "accel", false}};
    for (const Voice& v : voices) {
        SCOPED_TRACE(v.clip);
        // The ->* operator binds more loosely than ->, so this reads the field named by v.field
        // from the object AudioS points to.
        engine::SoundSource* source = c.AudioS->*v.field;
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->clip(), v.clip);
        EXPECT_EQ(source->loop(), v.loop);
    }
    EXPECT_TRUE(c.Sounds_On);
    EXPECT_TRUE(c.AudioS->Idle->isPlaying());  // set-up started the engine

    EXPECT_EQ(car().tag(), "Car");
    EXPECT_EQ(car().getComponent<engine::SpriteRenderer>()->spriteName(), "car_3");
    EXPECT_NE(c.leftWheel->getComponent<engine::Trail>(), nullptr);
    EXPECT_NE(c.rightWheel->getComponent<engine::Trail>(), nullptr);
    EXPECT_EQ(of(c.fire)->getComponent<engine::SpriteRenderer>()->spriteName(), "fire");
}

TEST_F(RaceScreenTest, CarAndCameraTakeTheTracksStartPoseAndZoom) {
    ASSERT_TRUE(load(1));
    // The expected pose is read from the same track file through the same files_, so the test
    // keeps holding when the track's start is moved.
    const TrackMap map = loadTrackMap(files_, RaceScreen::trackFile(1));
    TrackLayout layout;
    // Only the zoom is filled in, so the expected view height rests on it and on TrackLayout's
    // defaults.
    layout.cameraZoom = map.cameraZoom;
    EXPECT_NEAR(car().position().x, map.startPosition.x, 1e-4f);
    EXPECT_NEAR(car().position().y, map.startPosition.y, 1e-4f);
    EXPECT_NEAR(car().rotation(), map.startAngle, 1e-3f);
    ASSERT_NE(car().body(), nullptr);
    // The collider is the car sprite's outline, not a stand-in.
    EXPECT_GT(car().getComponent<engine::PolygonCollider>()->pieceCount(), 0);

    // The pose above is read straight after the load, before anything can move the car. The camera
    // is compared only after a frame, and exactly, since it takes over the car's position
    // unchanged.
    engine().frame(kFrame);
    GameObject& camera = *engine().find("Camera");
    EXPECT_EQ(camera.getComponent<Camera>()->target, &car());
    EXPECT_FLOAT_EQ(engine().activeScreen()->cameraViewHeight(), layout.viewHeight());
    EXPECT_EQ(engine().activeScreen()->cameraCenter(), car().position());
}

TEST_F(RaceScreenTest, CountdownPanelRunsToTheStart) {
    ASSERT_TRUE(load(1));
    // 234 frames, just short of the 240 at which the race starts, so the GO caption is still up.
    // The next 12 frames lead to 246, just past it.
    seconds(3.9f);
    EXPECT_FALSE(controller().Game_Playing);
    EXPECT_TRUE(engine().find("startGO") != nullptr);
    seconds(0.2f);
    EXPECT_TRUE(controller().Game_Playing);
    EXPECT_EQ(engine().find("startpanel"), nullptr);
    EXPECT_EQ(engine().find("startGO"), nullptr);
}

TEST_F(RaceScreenTest, HoldingTheThrottleDrivesTheCarForwardOnceTheCountdownEnds) {
    ASSERT_TRUE(load(1));
    // Start and nose are copies taken before the car moves. Later the way covered is measured
    // along the direction the car first faced.
    const Vec2 start = car().position();
    const Vec2 nose = car().up();
    // The pedal stays held until the matching "up", so one press covers both the countdown and the
    // drive.
    run("down AccelDown");
    seconds(3.9f);
    EXPECT_TRUE(controller().accelDown);
    EXPECT_LT((car().position() - start).length(), 0.01f);
    // 234 + 126 = 360 frames, of which the last 120 fall after the countdown: two seconds of
    // driving.
    seconds(2.1f);
    const Vec2 moved = car().position() - start;
    // The dot product counts only movement along the nose, so a car that slid sideways or rolled
    // backwards would fail however far it went.
    EXPECT_GT(moved.dot(nose), 5.0f);
    EXPECT_NE(any("speedText")->getComponent<engine::Label>()->text(), "Speed: 0km/h");
    run("up AccelDown");
    EXPECT_FALSE(controller().accelDown);
}

TEST_F(RaceScreenTest, TwoThumbsOnThePedalsDriveAndSteerAtOnce) {
    ASSERT_TRUE(load(1));
    seconds(4.1f);
    const float heading = car().rotation();
    const Vec2 start = car().position();
    // Real touches where the pedals are drawn: one thumb on the throttle, one on left.
    touch(1, engine::PointerPhase::Began, rect("AccelDown").center());
    touch(2, engine::PointerPhase::Began, rect("TurnLeft").center());
    // The queued touches are taken up within these 90 frames. Neither has ended, so both pedals
    // stay held to the last frame.
    seconds(1.5f);
    EXPECT_TRUE(controller().accelDown);
    EXPECT_TRUE(controller().leftDown);
    EXPECT_GT((car().position() - start).length(), 2.0f);
    EXPECT_GT(car().rotation() - heading, 20.0f);  // counter-clockwise: to the left
    touch(1, engine::PointerPhase::Ended, rect("AccelDown").center());
    touch(2, engine::PointerPhase::Ended, rect("TurnLeft").center());
    // The Ended touches are only queued, so the flags drop once this frame has read them.
    engine().frame(kFrame);
    EXPECT_FALSE(controller().accelDown);
    EXPECT_FALSE(controller().leftDown);
}

TEST_F(RaceScreenTest, SkidMarksComeFromTheRearWheelsAndTheFireRidesOnTheCar) {
    ASSERT_TRUE(load(1));
    seconds(4.1f);
    // The car's own right, so the speed of 12 given below has no forward part. That is eight times
    // the drift threshold of 1.5 that traction 20 gives.
    const Vec2 side = car().right();
    const Vec2 at = car().position();
    // Sliding sideways well past the grip limit.
    run("place " + std::to_string(at.x) + " " + std::to_string(at.y) + " " +
        std::to_string(car().rotation()) + " " + std::to_string(side.x * 12.0f) + " " +
        std::to_string(side.y * 12.0f));
    for (int i = 0; i < 3; ++i) engine().frame(kFrame);
    // A wreck stops the race; the car slides on, burning, laying its last marks.
    controller().Max_Damage_Reached();
    for (int i = 0; i < 3; ++i) engine().frame(kFrame);

    struct Part {
        GameObject* object;
        Vec2 offset;
    };
    const Part parts[] = {{controller().leftWheel, RaceCar::kLeftWheel},
                          {controller().rightWheel, RaceCar::kRightWheel},
                          {&controller().fire->gameObject(), RaceCar::kFire}};
    // The expected place is worked out from the car's pose now, after the slide. A part left at an
    // earlier pose, or one that ignored the car's rotation, would miss it.
    for (const Part& part : parts) {
        SCOPED_TRACE(part.object->name());
        const Vec2 expected =
            FollowParent::pointOf(car().position(), car().rotation(), part.offset);
        EXPECT_NEAR(part.object->position().x, expected.x, 1e-4f);
        EXPECT_NEAR(part.object->position().y, expected.y, 1e-4f);
    }
    EXPECT_TRUE(controller().fire->gameObject().activeInHierarchy());
    for (GameObject* wheel : {controller().leftWheel, controller().rightWheel}) {
        const engine::Trail& trail = *wheel->getComponent<engine::Trail>();
        // Stops the test here if no mark was laid, since back() on an empty list is undefined.
        ASSERT_FALSE(trail.strokes().empty());
        // The newest point has to lie on the wheel, so the mark must be laid after the wheel has
        // followed the car in that frame. Laid before, it would trail by roughly a frame's travel,
        // 12 / 60 = 0.2.
        const Vec2 mark = trail.strokes().back().back().pos;
        EXPECT_NEAR(mark.x, wheel->position().x, 1e-4f);
        EXPECT_NEAR(mark.y, wheel->position().y, 1e-4f);
    }
}

TEST_F(RaceScreenTest, ButtonsOnEachPanelDoTheirOperation) {
    struct Case {
        const char* panel;
        const char* button;
        const char* screen;  // where it leads
    };
    const Case cases[] = {
        {"Pause_Menu", "RestartRace", "Level 1"},
        {"Pause_Menu", "trackSelectScreen", "Level_Select"},
        {"Pause_Menu", "CarSelectScreen", "Home_Screen"},
        {"Pause_Menu", "upgradeCarScreen", "upgrade_car"},
        {"finishPanel", "RestartRace", "Level 1"},
        {"finishPanel", "trackSelectScreen", "Level_Select"},
        {"finishPanel", "CarSelectScreen", "Home_Screen"},
        {"finishPanel", "upgradeCarScreen", "upgrade_car"},
        {"crashPanel", "RestartRace", "Level 1"},
        {"crashPanel", "trackSelectScreen", "Level_Select"},
        {"crashPanel", "CarSelectScreen", "Home_Screen"},
        {"crashPanel", "upgradeCarScreen", "upgrade_car"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.panel) + " " + k.button);
        // Each case loads the race again, because the click before it has left or rebuilt the
        // screen.
        ASSERT_TRUE(load(1));
        // Kept only as an address to compare. It must not be dereferenced after the click, which
        // replaces the screen it belongs to.
        const CarController* before = &controller();
        any(k.panel)->setActive(true);
        // The three panels use the same button names, and find sees only active objects, so it has
        // to return the copy in the panel just opened. The walk up the parents below confirms
        // that.
        GameObject* button = engine().find(k.button);
        ASSERT_NE(button, nullptr);
        bool inPanel = false;
        for (GameObject* p = button; p != nullptr; p = p->parent())
            inPanel = inPanel || p == any(k.panel);
        EXPECT_TRUE(inPanel);
        // No frame follows, so the command must have carried the screen change through by the time
        // it returns.
        run(std::string("click ") + k.button);
        EXPECT_EQ(engine().activeScreenName(), k.screen);
        if (std::string(k.screen) == "Level 1") {
            EXPECT_NE(CarController::find(engine()), before) << "not rebuilt";
        }
    }
}

TEST_F(RaceScreenTest, PauseResumeAndDoubleButtons) {
    ASSERT_TRUE(load(1));
    seconds(4.1f);
    run("click PauseClicked");
    EXPECT_FALSE(controller().Game_Playing);
    EXPECT_TRUE(controller().Pause_Menu->activeInHierarchy());
    run("click ResumeClicked");
    EXPECT_TRUE(controller().Game_Playing);
    EXPECT_FALSE(controller().Pause_Menu->activeInHierarchy());

    // Opened by hand because the race has not finished. With the panel hidden, the button would
    // count as inactive anyway and the check after the click would prove nothing.
    controller().finishPanel->setActive(true);
    run("click doubleButton");
    EXPECT_FALSE(controller().doubleButton->gameObject().activeInHierarchy());
}

TEST_F(RaceScreenTest, PanelsOverTheRaceTakeTheTouchesButTheCountdownLeavesThePedalsFree) {
    ASSERT_TRUE(load(1));
    // Both points are taken while the controls are uncovered; the same two spots are then probed
    // under each panel.
    const Vec2 pause = rect("PauseClicked").center();
    const Vec2 throttle = rect("AccelDown").center();
    EXPECT_EQ(engine().ui().controlAt(throttle),
              engine().find("AccelDown"));  // countdown on screen
    for (const char* panel : {"Pause_Menu", "finishPanel", "crashPanel"}) {
        SCOPED_TRACE(panel);
        any(panel)->setActive(true);
        EXPECT_EQ(engine().ui().controlAt(pause), any(panel));
        EXPECT_EQ(engine().ui().controlAt(throttle), any(panel));
        // Closed again so that the next panel is tested alone and cannot be hidden behind this
        // one.
        any(panel)->setActive(false);
    }
}

TEST_F(RaceScreenTest, BrokenTrackFileKeepsThePlayerWhereTheyWereAndNamesTheFile) {
    struct Case {
        int level;
        std::optional<std::string> content;  // nullopt: the file is missing
    };
    // A missing file for a low and a high level, JSON cut off in the middle, and JSON that parses
    // but is an array where a track is expected.
    const Case cases[] = {{1, std::nullopt},
                          {16, std::nullopt},
                          {7, std::string("{\"layers\": [")},
                          {2, std::string("[1, 2, 3]")}};
    for (const Case& k : cases) {
        const std::string file = RaceScreen::trackFile(k.level);
        SCOPED_TRACE(file);
        // Assigning the whole map also drops the patch of the case before, so one broken file
        // exists at a time.
        files_.patches = {{file, k.content}};
        ASSERT_TRUE(engine().loadScreenNow("Before"));
        // A failed load must leave the old screen active and whole, with no half-built car in it,
        // and its last notice must contain the path of the file.
        EXPECT_FALSE(engine().loadScreenNow(RaceScreen::name(k.level)));
        EXPECT_EQ(engine().activeScreenName(), "Before");
        EXPECT_NE(engine().find("stand-in"), nullptr);
        EXPECT_EQ(engine().find("Car"), nullptr);
        ASSERT_FALSE(engine().notices().history().empty());
        EXPECT_NE(engine().notices().history().back().find(file), std::string::npos)
            << engine().notices().history().back();
    }
}

}  // namespace
