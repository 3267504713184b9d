// Sprites, animations, skid trails, sound sources, filled polygons and the headless file and
// audio backends they sit on.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/media/Animator.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/SoundSource.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/Trail.h"
#include "engine/media/Triangulate.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "platform/headless/SilentAudio.h"

namespace engine {
namespace {

// SIDEWAYS_TEST_FIXTURES must be defined by the build as a string literal, since the path is made
// by joining two adjacent literals at compile time.
const std::string kFixtures = SIDEWAYS_TEST_FIXTURES "/media";

// Files held in memory, counting reads.
class MemoryFiles : public FileSystem {
  public:
    // The transparent comparator lets find() take a string_view directly, without building a
    // std::string for each lookup.
    std::map<std::string, std::string, std::less<>> files;
    // Counts failed lookups too, because readFile adds to it before it searches. The caching test
    // depends on that.
    int reads = 0;

    std::optional<std::string> readFile(std::string_view path, std::string& error) override {
        ++reads;
        auto it = files.find(path);
        if (it == files.end()) {
            error = "no such file";
            return std::nullopt;
        }
        return it->second;
    }
};

// An engine on an empty screen, with silent audio and in-memory files.
struct Stage {
    // The engine holds pointers to files and audio, so both must be declared before it: members
    // are built in this order and destroyed in reverse, which keeps the two alive for as long as
    // the engine is.
    MemoryFiles files;
    SilentAudio audio;
    Engine engine{Services{.files = &files, .audio = &audio}};

    // The backend is moved into the audio member before the engine is built, so the engine points
    // at the member and not at the parameter. Both screens have empty builders. "stage" is loaded
    // at once because object() needs an active screen, and "other" exists so that a test can leave
    // it.
    explicit Stage(SilentAudio backend = SilentAudio()) : audio(std::move(backend)) {
        engine.notices().setEcho(false);
        engine.registerScreen("stage", [](Screen&) {});
        engine.registerScreen("other", [](Screen&) {});
        engine.loadScreenNow("stage");
    }
    // Dereferences the active screen without a check, which relies on the constructor having
    // loaded one.
    GameObject& object(std::string name = "thing") {
        return engine.activeScreen()->createObject(std::move(name));
    }
    const std::vector<std::string>& notices() { return engine.notices().history(); }
};

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// ---------------------------------------------------------------- sprites

const char* kCarSidecar = R"({
  "image": "car_3.png", "width": 128, "height": 64, "pixelsPerUnit": 32,
  "shapes": [ [[-2, -1], [2, -1], [2, 1], [-2, 1]],
              [[0, 1], [0.5, 1.5], [-0.5, 1.5]] ],
  "animations": {
    "fire":  {"frames": ["fire_0.png", "fire_1.png", "fire_2.png"], "fps": 10, "loop": false},
    "smoke": {"frames": ["smoke_0.png"]}
  }
})";

TEST(SpriteLibrary, ReadsSizeShapesAndAnimations) {
    MemoryFiles files;
    files.files["sprites/car_3.json"] = kCarSidecar;
    SpriteLibrary library(files);

    std::string error;
    const Sprite* car = library.get("car_3", error);
    ASSERT_NE(car, nullptr) << error;
    EXPECT_EQ(car->name, "car_3");
    EXPECT_EQ(car->image, "car_3.png");
    // World size is pixels divided by pixelsPerUnit: 128 / 32 = 4 and 64 / 32 = 2.
    EXPECT_EQ(car->worldSize(), (Vec2{4.0f, 2.0f}));
    EXPECT_EQ(car->border, 0) << "a picture stretches whole unless its sidecar says otherwise";
    // Added after the library was built, which works because a sidecar is read when its name is
    // first asked for. The border of 16 is exactly half the height of 32, the largest value
    // allowed; the broken-sidecar test shows 17 being refused.
    files.files["sprites/panel.json"] =
        R"({"width": 64, "height": 32, "pixelsPerUnit": 16, "border": 16})";
    const Sprite* panel = library.get("panel", error);
    ASSERT_NE(panel, nullptr) << error;
    EXPECT_EQ(panel->border, 16);

    // The car pointer is used again after "panel" was loaded, so a sprite must stay at its address
    // when the library takes in another one.
    ASSERT_EQ(car->shapes.size(), 2u);
    EXPECT_EQ(car->shapes[0], (std::vector<Vec2>{{-2, -1}, {2, -1}, {2, 1}, {-2, 1}}));
    EXPECT_EQ(car->shapes[1], (std::vector<Vec2>{{0, 1}, {0.5f, 1.5f}, {-0.5f, 1.5f}}));

    const SpriteAnimation* fire = car->animation("fire");
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->frames, (std::vector<std::string>{"fire_0.png", "fire_1.png", "fire_2.png"}));
    EXPECT_FLOAT_EQ(fire->fps, 10.0f);
    EXPECT_FALSE(fire->loop);
    // The smoke entry gives only frames, so this state shows the defaults.
    const SpriteAnimation* smoke = car->animation("smoke");
    ASSERT_NE(smoke, nullptr);
    EXPECT_TRUE(smoke->loop) << "a state loops unless it says otherwise";
    EXPECT_EQ(car->animation("explode"), nullptr);
}

TEST(SpriteLibrary, ReadsEachSidecarOnceAndKeepsTheAnswer) {
    MemoryFiles files;
    files.files["sprites/car_3.json"] = kCarSidecar;
    SpriteLibrary library(files);

    const Sprite* first = library.get("car_3");
    // Compares addresses: the second call must return the same Sprite object, not an equal copy.
    EXPECT_EQ(library.get("car_3"), first);
    // Two separate strings, so the second failed call has to fill in the message itself even
    // though the file is not read again.
    std::string error1, error2;
    EXPECT_EQ(library.get("car_9", error1), nullptr);
    EXPECT_EQ(library.get("car_9", error2), nullptr);
    EXPECT_EQ(error1, error2);
    EXPECT_FALSE(error1.empty());
    // One read for car_3 and one for car_9, out of four calls.
    EXPECT_EQ(files.reads, 2) << "one read per name, found or not";
}

TEST(SpriteLibrary, BrokenSidecarReportsFileAndFault) {
    struct Case {
        std::optional<std::string> text;  // nullopt: no file at all
        std::string fault;
    };
    // The valid fields without their braces, so that a case can append one bad field and then
    // close the object.
    const std::string base = R"("width": 64, "height": 32, "pixelsPerUnit": 16)";
    const std::vector<Case> cases = {
        {std::nullopt, "no such file"},
        {"{\n  \"width\": 64,\n  \"height\": oops\n}", "not valid JSON (line 3, column 13)"},
        {"", "not valid JSON"},
        {"[1, 2]", "must hold a JSON object"},
        {R"({"height": 32, "pixelsPerUnit": 16})", "\"width\" is missing"},
        {R"({"width": -4, "height": 32, "pixelsPerUnit": 16})",
         "\"width\" must be a positive whole number"},
        {R"({"width": 64, "height": 1.5, "pixelsPerUnit": 16})",
         "\"height\" must be a positive whole number"},
        {R"({"width": 64, "height": 32})", "\"pixelsPerUnit\" is missing"},
        {R"({"width": 64, "height": 32, "pixelsPerUnit": 0})",
         "\"pixelsPerUnit\" must be a positive number"},
        {"{" + base + R"(, "image": 7})", "\"image\" must be an image file name"},
        {"{" + base + R"(, "border": 17})",
         "\"border\" must be a whole number of pixels"},  // over half of 32
        {"{" + base + R"(, "border": -1})", "\"border\" must be a whole number of pixels"},
        {"{" + base + R"(, "border": "8"})", "\"border\" must be a whole number of pixels"},
        {"{" + base + R"(, "shapes": [[[0, 0], [1, 0], [1, 1]], [[0, 0], [1, 0]]]})",
         "shape 2 must be a list of at least 3 points"},
        {"{" + base + R"(, "shapes": [[[0, 0], [1, 0], [1]]]})", "shape 1, point 3 must be [x, y]"},
        {"{" + base + R"(, "shapes": [[[0, 0], [1, "a"], [1, 1]]]})",
         "shape 1, point 2 must be [x, y]"},
        {"{" + base + R"(, "animations": {"fire": {"frames": []}}})",
         "animation \"fire\" needs \"frames\""},
        {"{" + base + R"(, "animations": {"fire": {"frames": ["a.png"], "fps": -2}}})",
         "animation \"fire\" needs a positive \"fps\""},
        {"{" + base + R"(, "animations": {"fire": {"frames": ["a.png"], "loop": "yes"}}})",
         "\"loop\" must be true or false"},
    };
    for (const Case& c : cases) {
        // Each case needs its own library, because a library keeps its first answer for a name and
        // all the cases use "bad".
        MemoryFiles files;
        // With no text the file is left out of the map, so the "no such file" from MemoryFiles
        // must come through in the library's own message.
        if (c.text) files.files["sprites/bad.json"] = *c.text;
        SpriteLibrary library(files);
        std::string error;
        EXPECT_EQ(library.get("bad", error), nullptr) << c.fault;
        EXPECT_TRUE(contains(error, "sprites/bad.json")) << error;
        EXPECT_TRUE(contains(error, c.fault)) << "expected \"" << c.fault << "\" in: " << error;
    }
}

TEST(SpriteLibrary, ReadsSidecarFromAssetFolder) {
    // Runs the library on real files, which it finds under the same "sprites/" prefix as in
    // memory. The numbers below mirror fixture_car.json and must change together with it.
    DirectoryFileSystem files(kFixtures);
    SpriteLibrary library(files);
    std::string error;
    const Sprite* car = library.get("fixture_car", error);
    ASSERT_NE(car, nullptr) << error;
    EXPECT_EQ(car->worldSize(), (Vec2{2.0f, 4.0f}));
    ASSERT_EQ(car->shapes.size(), 1u);
    EXPECT_EQ(car->shapes[0].size(), 6u);
    EXPECT_EQ(car->shapes[0][3], (Vec2{0.5f, 1.9f}));
    ASSERT_NE(car->animation("fire"), nullptr);
    EXPECT_EQ(car->animation("fire")->frames.size(), 3u);
}

TEST(SpriteRenderer, MissingSpriteKeepsNameAndTellsThePlayer) {
    Stage stage;
    auto& renderer = stage.object().addComponent<SpriteRenderer>("ghost");
    EXPECT_EQ(renderer.sprite(), nullptr);
    EXPECT_EQ(renderer.spriteName(), "ghost");
    // With no sprite to measure, the size falls back to one unit by one unit, so the object still
    // has an extent.
    EXPECT_EQ(renderer.size(), (Vec2{1.0f, 1.0f}));
    EXPECT_TRUE(renderer.currentImage().empty());
    // Exactly one notice, although the sprite, its size and its image have all been asked for by
    // now. ASSERT stops the test here if there is none, before the next line indexes the list.
    ASSERT_EQ(stage.notices().size(), 1u);
    EXPECT_TRUE(contains(stage.notices()[0], "sprites/ghost.json")) << stage.notices()[0];
}

TEST(SpriteRenderer, SizeFollowsTheSpriteUnlessSet) {
    Stage stage;
    stage.files.files["sprites/car_3.json"] = kCarSidecar;
    auto& renderer = stage.object().addComponent<SpriteRenderer>();
    renderer.setSprite("car_3");
    ASSERT_NE(renderer.sprite(), nullptr);
    EXPECT_EQ(renderer.size(), (Vec2{4.0f, 2.0f}));
    // A size set by hand wins over the sprite's own until useSpriteSize() drops it.
    renderer.setSize({1.0f, 3.0f});
    EXPECT_EQ(renderer.size(), (Vec2{1.0f, 3.0f}));
    renderer.useSpriteSize();
    EXPECT_EQ(renderer.size(), (Vec2{4.0f, 2.0f}));
    EXPECT_TRUE(stage.notices().empty());
}

// ---------------------------------------------------------------- animations

const char* kFireSidecar = R"({
  "width": 32, "height": 32, "pixelsPerUnit": 32,
  "animations": {
    "fire":    {"frames": ["f0.png", "f1.png", "f2.png"], "fps": 10, "loop": false},
    "flicker": {"frames": ["a.png", "b.png"], "fps": 4, "loop": true}
  }
})";

TEST(Animator, AdvancesStopsOrWrapsAsTheStateSays) {
    struct Case {
        std::string state;
        float seconds;  // played for, in frames of 0.05 s
        std::string image;
        bool playing;
    };
    // A "fire" frame lasts 0.1 s, so the clip is over at 0.3 s and then holds f2.png. A "flicker"
    // frame lasts 0.25 s and the cycle 0.5 s, so 60.3 s is 120 full cycles plus 0.3 s, which is
    // b.png. Apart from the start, the times lie 0.05 s or more from a frame change, so rounding
    // in the summed steps cannot tip a case into the neighbouring frame.
    const std::vector<Case> cases = {
        {"fire", 0.0f, "f0.png", true},    {"fire", 0.15f, "f1.png", true},
        {"fire", 0.25f, "f2.png", true},   {"fire", 0.35f, "f2.png", false},
        {"fire", 5.0f, "f2.png", false},   {"flicker", 0.3f, "b.png", true},
        {"flicker", 0.55f, "a.png", true}, {"flicker", 60.3f, "b.png", true},
    };
    for (const Case& c : cases) {
        Stage stage;
        stage.files.files["sprites/fire.json"] = kFireSidecar;
        GameObject& fire = stage.object("fire");
        auto& renderer = fire.addComponent<SpriteRenderer>("fire");
        auto& animator = fire.addComponent<Animator>();
        ASSERT_TRUE(animator.play(c.state));
        // Rounds instead of truncating, because a float quotient such as 0.15 / 0.05 may fall just
        // under 3 and would then lose a step.
        for (int i = 0; i < static_cast<int>(std::lround(c.seconds / 0.05f)); ++i)
            stage.engine.frame(0.05f);
        EXPECT_EQ(animator.currentFrameImage(), c.image)
            << c.state << " after " << c.seconds << " s";
        EXPECT_EQ(renderer.currentImage(), c.image) << "the renderer draws the animation's frame";
        EXPECT_EQ(animator.isPlaying(), c.playing) << c.state << " after " << c.seconds << " s";
        EXPECT_EQ(animator.currentState(), c.state);
    }
}

TEST(Animator, PlayRestartsTheState) {
    Stage stage;
    stage.files.files["sprites/fire.json"] = kFireSidecar;
    GameObject& fire = stage.object("fire");
    auto& animator = fire.addComponent<Animator>();
    animator.setSprite("fire");  // no SpriteRenderer: the animator's own sprite
    animator.play("fire");
    // Eight steps make 0.4 s, past the 0.3 s that the clip lasts.
    for (int i = 0; i < 8; ++i) stage.engine.frame(0.05f);
    ASSERT_FALSE(animator.isPlaying());
    animator.play("fire");
    EXPECT_TRUE(animator.isPlaying());
    EXPECT_EQ(animator.currentFrameImage(), "f0.png");
    // Two steps make 0.1 s, exactly one frame at 10 fps. The picture must change when the frame's
    // time is reached, and the time from the first run must not carry over.
    stage.engine.frame(0.05f);
    stage.engine.frame(0.05f);
    EXPECT_EQ(animator.currentFrameImage(), "f1.png");
}

TEST(Animator, UnknownStatePlaysNothingAndSaysSo) {
    Stage stage;
    stage.files.files["sprites/fire.json"] = kFireSidecar;
    GameObject& fire = stage.object("fire");
    auto& renderer = fire.addComponent<SpriteRenderer>("fire");
    auto& animator = fire.addComponent<Animator>();
    EXPECT_FALSE(animator.play("explode"));
    // Runs a frame after the failed play() to show that updating an animator with no state is
    // harmless and adds no second notice.
    stage.engine.frame(0.05f);
    EXPECT_FALSE(animator.isPlaying());
    EXPECT_TRUE(animator.currentFrameImage().empty());
    // The fire sidecar has no "image", so the still image is the sprite's name with ".png" added.
    EXPECT_EQ(renderer.currentImage(), "fire.png") << "the still image stays";
    ASSERT_EQ(stage.notices().size(), 1u);
    EXPECT_TRUE(contains(stage.notices()[0], "explode")) << stage.notices()[0];
}

// ---------------------------------------------------------------- skid trails

// Moves the object to each x in turn, one frame each, emitting where `emit` says.
void drive(Stage& stage, GameObject& wheel, Trail& trail,
           const std::vector<std::pair<float, bool>>& steps, float dt = 0.02f) {
    // Position and emitting flag are set before the frame runs, because the trail lays its point
    // during the frame. Each step therefore gives at most one point, at that step's x.
    for (auto [x, emit] : steps) {
        wheel.setPosition({x, 0.0f});
        trail.setEmitting(emit);
        stage.engine.frame(dt);
    }
}

// Only x is compared, since drive() keeps y at 0.
std::vector<float> xs(const TrailStroke& stroke) {
    std::vector<float> out;
    for (const TrailPoint& p : stroke) out.push_back(p.pos.x);
    return out;
}

TEST(Trail, EmittingOffBreaksTheStroke) {
    Stage stage;
    GameObject& wheel = stage.object("wheel");
    auto& trail = wheel.addComponent<Trail>();
    drive(stage, wheel, trail,
          {{0, true}, {1, true}, {2, true}, {3, false}, {4, false}, {5, true}, {6, true}});

    // The frames at 3 and 4 lay nothing, and the point at 5 opens a new stroke, so no mark is
    // drawn across the gap from 2 to 5.
    ASSERT_EQ(trail.strokes().size(), 2u);
    EXPECT_EQ(xs(trail.strokes()[0]), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(xs(trail.strokes()[1]), (std::vector<float>{5, 6}));
    EXPECT_EQ(trail.pointCount(), 5u);
    EXPECT_TRUE(trail.emitting());
}

TEST(Trail, PointsAreAtLeastMinSpacingApart) {
    Stage stage;
    GameObject& wheel = stage.object("wheel");
    auto& trail = wheel.addComponent<Trail>();
    trail.setMinSpacing(0.5f);
    std::vector<std::pair<float, bool>> steps;
    // Nine positions 0.25 apart, from 0 to 2. Every second one is kept, so a point exactly at the
    // minimum spacing counts as far enough. Quarters and halves are exact in float, which keeps
    // that comparison free of rounding.
    for (int i = 0; i <= 8; ++i) steps.emplace_back(0.25f * static_cast<float>(i), true);
    drive(stage, wheel, trail, steps);
    ASSERT_EQ(trail.strokes().size(), 1u);
    EXPECT_EQ(xs(trail.strokes()[0]), (std::vector<float>{0.0f, 0.5f, 1.0f, 1.5f, 2.0f}));
}

TEST(Trail, TotalPointsAreCappedDroppingTheOldest) {
    // A long race: a fresh stroke every `strokeLength` frames (0 = one unbroken stroke).
    for (int strokeLength : {0, 7, 30}) {
        Stage stage;
        GameObject& wheel = stage.object("wheel");
        auto& trail = wheel.addComponent<Trail>();
        trail.setMaxPoints(100);
        // The run lasts 3000 frames of 0.02 s, or 60 s. A lifetime far beyond that leaves the cap
        // as the only thing that removes points.
        trail.setLifetime(1e6f);
        std::vector<std::pair<float, bool>> steps;
        for (int i = 0; i < 3000; ++i) {
            // A gap is one frame without emitting. For a length of 7 the gaps fall at 8, 16, 24
            // and so on. Frame 2999 is not a gap for any of the three lengths, so the newest point
            // is always at x = 2999.
            const bool gap = strokeLength > 0 && i > 0 && i % (strokeLength + 1) == 0;
            steps.emplace_back(static_cast<float>(i), !gap);
        }
        drive(stage, wheel, trail, steps);

        std::size_t total = 0;
        for (const TrailStroke& s : trail.strokes()) {
            // When the cap takes the last point of an old stroke, the stroke itself must go as
            // well.
            EXPECT_FALSE(s.empty());
            total += s.size();
        }
        EXPECT_EQ(total, 100u) << "strokes of " << strokeLength;
        EXPECT_EQ(trail.pointCount(), 100u);
        EXPECT_EQ(trail.strokes().back().back().pos.x, 2999.0f) << "the newest point stays";
        // Gaps push the oldest kept point further back: it is at 2900 for the unbroken stroke,
        // 2897 for a length of 30 and 2886 for a length of 7. The bound of 2850 holds for all
        // three.
        EXPECT_GT(trail.strokes().front().front().pos.x, 2850.0f) << "the oldest went";
    }
}

TEST(Trail, MarksFadeOverTheirLifetimeThenGo) {
    Stage stage;
    GameObject& wheel = stage.object("wheel");
    auto& trail = wheel.addComponent<Trail>();
    trail.setLifetime(10.0f);
    drive(stage, wheel, trail, {{0, true}, {1, true}, {2, true}},
          0.25f);  // laid at 0.25, 0.5, 0.75 s
    // Stops emitting so that the frames run below only age the three marks.
    trail.setEmitting(false);
    ASSERT_EQ(trail.pointCount(), 3u);
    const TrailPoint first = trail.strokes()[0][0];
    // Opacity falls in a straight line with age: 5 s of 10 s leaves 0.5, and past the lifetime it
    // stays at 0 instead of going negative.
    EXPECT_FLOAT_EQ(trail.opacity(first, first.time), 1.0f);
    EXPECT_FLOAT_EQ(trail.opacity(first, first.time + 5.0), 0.5f);
    EXPECT_FLOAT_EQ(trail.opacity(first, first.time + 12.0), 0.0f);

    while (stage.engine.time() < 10.3) stage.engine.frame(0.1f);
    // The loop ends at about 10.35 s. The mark laid at 0.25 s is then 10.1 s old and gone, while
    // the one laid at 0.5 s is about 9.85 s old and stays.
    EXPECT_EQ(trail.pointCount(), 2u) << "the first mark is past its lifetime";
    EXPECT_EQ(xs(trail.strokes()[0]), (std::vector<float>{1, 2}));
    while (stage.engine.time() < 11.0) stage.engine.frame(0.1f);
    EXPECT_EQ(trail.pointCount(), 0u);
    // Ageing must remove the emptied stroke too, not just its points.
    EXPECT_TRUE(trail.strokes().empty());
}

// ---------------------------------------------------------------- sound sources

TEST(SoundSource, StartStopAndIsPlayingWithOrWithoutTheClip) {
    struct Case {
        bool loop;
        bool clipPresent;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        // A SilentAudio given a list of names has only those clips, so listing just "other" makes
        // "skid" missing.
        Stage stage(c.clipPresent ? SilentAudio() : SilentAudio({"other"}));
        auto& skid = stage.object("car").addComponent<SoundSource>("skid", c.loop);
        const std::string what =
            std::string(c.loop ? "looping" : "one-shot") + (c.clipPresent ? "" : ", clip missing");

        EXPECT_FALSE(skid.isPlaying()) << what;
        skid.start();
        // A source counts as playing after start() even when its clip is missing, so game code
        // that asks isPlaying() behaves the same with or without the sound files.
        EXPECT_TRUE(skid.isPlaying()) << what;
        skid.start();
        EXPECT_TRUE(skid.isPlaying()) << what;
        EXPECT_EQ(stage.audio.playingCount(), c.clipPresent ? 1u : 0u)
            << what << ": one voice at most";
        stage.engine.frame(0.5f);
        EXPECT_TRUE(skid.isPlaying()) << what;
        skid.stop();
        EXPECT_FALSE(skid.isPlaying()) << what;
        EXPECT_EQ(stage.audio.playingCount(), 0u) << what;
        // start() was called twice, yet a missing clip is reported only once.
        EXPECT_EQ(stage.notices().size(), c.clipPresent ? 0u : 1u) << what << ": said once";
    }
}

TEST(SoundSource, StartWhilePlayingStartsOverOnANewVoice) {
    Stage stage;
    auto& idle = stage.object("car").addComponent<SoundSource>("idle", true);
    idle.start();
    // The voice number is saved first, because the second start() replaces it and the test still
    // has to ask the backend about the old one.
    const int first = idle.voice();
    idle.start();
    EXPECT_NE(idle.voice(), first);
    EXPECT_FALSE(stage.audio.isPlaying(first)) << "the old voice was stopped";
    EXPECT_TRUE(stage.audio.isPlaying(idle.voice()));
    // playCount() adds up the voices ever started, while playingCount() gives those sounding now.
    EXPECT_EQ(stage.audio.playCount(), 2);
}

TEST(SoundSource, StopWhenNotPlayingIsHarmless) {
    Stage stage;
    auto& idle = stage.object("car").addComponent<SoundSource>("idle");
    idle.stop();
    idle.stop();
    EXPECT_FALSE(idle.isPlaying());
    // Stopping an idle source must not start a voice on the backend.
    EXPECT_EQ(stage.audio.playCount(), 0);
    idle.start();
    idle.stop();
    idle.stop();
    EXPECT_FALSE(idle.isPlaying());
    EXPECT_TRUE(stage.notices().empty());
    // Shows that the extra stops left nothing behind that would block a later start.
    idle.start();
    EXPECT_TRUE(idle.isPlaying());
}

TEST(SoundSource, OneShotThatTheBackendEndedIsNotPlaying) {
    Stage stage;
    auto& startup = stage.object("car").addComponent<SoundSource>("startup");
    startup.start();
    // Ends the voice behind the source's back. The source gets no call, so isPlaying() can be
    // right only if it asks the backend about its voice.
    stage.audio.stop(startup.voice());  // the clip reached its end
    EXPECT_FALSE(startup.isPlaying());
    startup.start();
    EXPECT_TRUE(startup.isPlaying());
}

TEST(SoundSource, LeavingTheScreenSilencesItsSources) {
    Stage stage;
    GameObject& car = stage.object("car");
    car.addComponent<SoundSource>("idle", true).start();
    car.addComponent<SoundSource>("skid", true).start();
    ASSERT_EQ(stage.audio.playingCount(), 2u);
    // The test never calls stop(): leaving the screen has to release the voices, or looping sounds
    // would carry on into the next screen.
    ASSERT_TRUE(stage.engine.loadScreenNow("other"));
    EXPECT_EQ(stage.audio.playingCount(), 0u);
}

// ---------------------------------------------------------------- filled polygons

double signedArea(const std::vector<Vec2>& p) {
    // Shoelace sum, positive for counter-clockwise points and negative for clockwise. The square
    // (0,0), (4,0), (4,4), (0,4) sums to 16 + 16 = 32, giving an area of 16. The products are
    // taken in double so that large coordinates lose less precision.
    double a = 0.0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2 u = p[i], v = p[(i + 1) % p.size()];
        a += static_cast<double>(u.x) * v.y - static_cast<double>(v.x) * u.y;
    }
    return a / 2.0;
}

// Even-odd test: a ray runs from q towards larger x, and each edge it crosses flips the answer, so
// an odd number of crossings means inside. This holds for either turning direction.
bool insidePolygon(Vec2 q, const std::vector<Vec2>& p) {
    bool in = false;
    // The division is safe because the first condition lets through only edges whose ends lie on
    // different sides of q.y, so their y values differ. Using the same ">" for both ends counts a
    // corner level with q once when the outline passes through it. For no points the starting j
    // wraps round, but the loop does not run.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
        if ((p[i].y > q.y) != (p[j].y > q.y) &&
            q.x < (p[j].x - p[i].x) * (q.y - p[i].y) / (p[j].y - p[i].y) + p[i].x)
            in = !in;
    return in;
}

TEST(Triangulate, CoversConcaveShapesExactly) {
    struct Case {
        std::string name;
        std::vector<Vec2> points;
        std::size_t mostTriangles;  // n - 2, less where points add no area
    };
    // The repeated point gives five points but only 2 triangles, as the extra one adds no area.
    // The track ring is a 10 by 10 square with a 6 by 6 hole, made into one outline by a slit from
    // (0,8) to (2,8) that is walked both ways, so its area is 100 - 36 = 64.
    const std::vector<Case> cases = {
        {"square", {{0, 0}, {4, 0}, {4, 4}, {0, 4}}, 2},
        {"square clockwise", {{0, 0}, {0, 4}, {4, 4}, {4, 0}}, 2},
        {"L", {{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}}, 4},
        {"U", {{0, 0}, {6, 0}, {6, 6}, {4, 6}, {4, 2}, {2, 2}, {2, 6}, {0, 6}}, 6},
        {"comb",
         {{0, 0},
          {9, 0},
          {9, 5},
          {8, 5},
          {7, 1},
          {6, 5},
          {5, 1},
          {4, 5},
          {3, 1},
          {2, 5},
          {1, 1},
          {0, 5}},
         10},
        {"straight points on edges", {{0, 0}, {2, 0}, {4, 0}, {4, 4}, {2, 4}, {0, 4}}, 4},
        {"repeated point", {{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}}, 2},
        {"track ring cut open",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 8}, {8, 8}, {8, 2}, {2, 2}, {2, 8}, {0, 8}},
         8},
    };
    for (const Case& c : cases) {
        const std::vector<int> indices = triangulate(c.points);
        ASSERT_EQ(indices.size() % 3, 0u) << c.name;
        ASSERT_LE(indices.size(), c.mostTriangles * 3) << c.name;
        // No single check proves the cover, but together they do so closely: each triangle has
        // positive area, its centre lies inside the shape, and the areas add up to that of the
        // shape. An overlap would have to be matched by an equal hole to pass.
        double covered = 0.0;
        for (std::size_t t = 0; t < indices.size(); t += 3) {
            for (std::size_t k = 0; k < 3; ++k)
                ASSERT_LT(static_cast<std::size_t>(indices[t + k]), c.points.size());
            const std::vector<Vec2> tri = {c.points[indices[t]], c.points[indices[t + 1]],
                                           c.points[indices[t + 2]]};
            const double area = signedArea(tri);
            EXPECT_GT(area, 0.0) << c.name << ": triangles turn counter-clockwise";
            covered += area;
            // The mean of the corners lies strictly inside a triangle that has area, which keeps
            // the inside test away from the triangle's own edges.
            const Vec2 centre = (tri[0] + tri[1] + tri[2]) / 3.0f;
            EXPECT_TRUE(insidePolygon(centre, c.points))
                << c.name << ": triangle " << t / 3 << " lies outside";
        }
        // The absolute value is needed for the clockwise square, whose signed area is -16 while
        // its triangles still turn counter-clockwise.
        EXPECT_NEAR(covered, std::abs(signedArea(c.points)), 1e-6) << c.name;
    }
}

TEST(Triangulate, DegenerateInputGivesNoTriangles) {
    EXPECT_TRUE(triangulate(std::vector<Vec2>{}).empty());
    EXPECT_TRUE(triangulate(std::vector<Vec2>{{0, 0}, {1, 1}}).empty());
    // Three points on one line enclose no area, so they count as degenerate just like too few
    // points.
    EXPECT_TRUE(triangulate(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}).empty());
    // A bow tie crosses itself; it must still end.
    const std::vector<int> bowTie = triangulate(std::vector<Vec2>{{0, 0}, {4, 4}, {4, 0}, {0, 4}});
    // Only the size is bounded, at two triangles of three indices, since the two halves of the bow
    // tie turn opposite ways and its signed area is 0.
    EXPECT_LE(bowTie.size(), 6u);
}

TEST(FilledPolygon, TriangulatesWhenPointsAreSet) {
    Stage stage;
    auto& surface = stage.object("asphalt").addComponent<FilledPolygon>(
        std::vector<Vec2>{{0, 0}, {6, 0}, {6, 2}, {2, 2}, {2, 6}, {0, 6}});
    // Six points give 6 - 2 = 4 triangles, so 12 indices.
    EXPECT_EQ(surface.triangles().size(), 12u);
    surface.setPoints({{0, 0}, {1, 0}, {0, 1}});
    // The new points replace the old triangles instead of adding to them.
    EXPECT_EQ(surface.triangles().size(), 3u);
}

// ---------------------------------------------------------------- headless backends

TEST(DirectoryFileSystem, RefusesPathsOutsideTheFolder) {
    // The root is the fixtures' sprites folder, so "../sprites/..." would name a real file.
    DirectoryFileSystem files(kFixtures + "/sprites");
    for (const char* path : {"../sprites/fixture_car.json", "../x", "a/../../x", "a/..", "..\\x",
                             "..", "/etc/passwd", "\\x", "C:\\x", ""}) {
        std::string error;
        EXPECT_FALSE(files.readFile(path, error).has_value()) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
    std::string error;
    // A "." segment stays inside the folder and is accepted, unlike "..".
    EXPECT_TRUE(files.readFile("./fixture_car.json", error).has_value()) << error;
    // checkPath() can be called without a file system object and returns the text of the fault.
    EXPECT_TRUE(contains(DirectoryFileSystem::checkPath("../x"), "\"..\""));
}

TEST(DirectoryFileSystem, ReadsBytesAsTheyAre) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("sideways_media_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    // The length is given because the text holds a zero byte, at which the plain constructor would
    // stop after "RIFF". The zero, the line-end bytes and 0xff are what a text-mode or C-string
    // read would damage.
    const std::string bytes("RIFF\0\r\n\x01\xff end", 13);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is read back. Binary mode keeps the line-end bytes as written.
    std::ofstream(dir / "sounds" / "skid.wav", std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

    DirectoryFileSystem files(dir);
    std::string error;
    EXPECT_EQ(files.readFile("sounds/skid.wav", error), bytes) << error;
    EXPECT_EQ(files.readFile("sounds/none.wav", error), std::nullopt);
    EXPECT_EQ(error, "no such file");
    // A folder exists but is not a file, and it gets its own message instead of "no such file".
    EXPECT_EQ(files.readFile("sounds", error), std::nullopt);
    EXPECT_EQ(error, "not a file");

    // The second argument is a size limit in bytes. The file has 13, so 12 is the largest limit
    // that must refuse it.
    DirectoryFileSystem small(dir, 12);
    EXPECT_EQ(small.readFile("sounds/skid.wav", error), std::nullopt);
    EXPECT_TRUE(contains(error, "file is too large")) << error;
    // The checks above are all EXPECT, which carries on after a failure, so the temporary folder
    // is removed even when one of them fails.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
