// The SDL renderer: the UI canvas on windows of several shapes, labels and their textures,
// bodies between two physics steps, the follow camera, repeating surface textures and
// skid marks.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "SdlTestStage.h"
#include "engine/GameObject.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/Trail.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "race/Camera.h"
#include "screens/FollowParent.h"

namespace {

using sdltest::color;
using sdltest::Rgb;
using sdltest::Stage;

using sdltest::kBlue;
using sdltest::kGreen;
using sdltest::kRed;
using sdltest::kYellow;

// Places a plain coloured box. The anchor is a fraction of the canvas from its top left, the
// position an offset in canvas units with y downwards, and the pivot the point of the box that
// lands there. On a 1280 x 720 canvas, anchor {1, 1}, position {-20, -20}, size 80 and pivot {1,
// 1} cover x from 1180 to 1260.
void box(engine::Screen& s, const char* name, Rgb c, engine::Vec2 anchor, engine::Vec2 position,
         engine::Vec2 size, engine::Vec2 pivot) {
    engine::GameObject& o = s.createObject(name);
    o.addComponent<engine::RectTransform>().place(anchor, position, size, pivot);
    o.addComponent<engine::Image>().color = color(c);
}

// Its signature is that of a stage's setup function, so it serves both inside other setups and
// alone, where a test needs a screen but nothing on it.
void blackScreen(engine::Screen& s) {
    s.setBackground({0, 0, 0, 1});
}

// ------------------------------------------------------------------ canvas

struct WindowShape {
    // A label for test names and failure messages only; the window is made from width and height,
    // so the two must be kept in step by hand.
    const char* aspect;
    int width, height;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WindowShape. Without it a failing case would be printed as raw bytes.
void PrintTo(const WindowShape& shape, std::ostream* out) {
    *out << shape.aspect << " " << shape.width << "x" << shape.height;
}

// Carries nothing but the parameter: each window shape runs as a test of its own with a fresh
// stage.
class CanvasOnWindow : public ::testing::TestWithParam<WindowShape> {};

// Squares stay square and anchored boxes stay at their edges, whatever the window's shape.
TEST_P(CanvasOnWindow, AnchorsPlaceTheUiWithoutStretching) {
    const WindowShape shape = GetParam();
    Stage stage(shape.width, shape.height, [](engine::Screen& s) {
        blackScreen(s);
        box(s, "centre", kRed, {0.5f, 0.5f}, {0, 0}, {100, 100}, {0.5f, 0.5f});
        box(s, "topLeft", kGreen, {0, 0}, {20, 20}, {80, 80}, {0, 0});
        box(s, "bottomRight", kBlue, {1, 1}, {-20, -20}, {80, 80}, {1, 1});
    });
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const SDL_Surface& shot = stage.frame();
    ASSERT_EQ(shot.w, shape.width);
    ASSERT_EQ(shot.h, shape.height);

    // Window pixels to one canvas unit, the canvas being 720 units high on every window. At 1170 x
    // 540 this is 0.75: the 100-unit square covers 75 pixels and the 20-unit margins 15, while the
    // canvas grows to 720 * 1170 / 540 = 1560 units wide.
    const float scale = shape.height / 720.0f;
    EXPECT_NEAR(stage.engine->ui().canvasSize().x, 720.0f * shape.width / shape.height, 0.01f);

    const auto centre = sdltest::find(shot, kRed);
    EXPECT_NEAR(centre.width(), 100 * scale, 1.0);
    EXPECT_NEAR(centre.height(), 100 * scale, 1.0);
    // Width and height are also compared with each other, because the two checks above would let
    // one be a pixel short and the other a pixel long. One pixel is left for the rounding of
    // edges.
    EXPECT_LE(std::abs(centre.width() - centre.height()), 1) << "a square is drawn stretched";
    EXPECT_NEAR(centre.centerX(), shape.width / 2.0, 1.0);
    EXPECT_NEAR(centre.centerY(), shape.height / 2.0, 1.0);

    const auto topLeft = sdltest::find(shot, kGreen);
    EXPECT_NEAR(topLeft.left, 20 * scale, 1.0);
    EXPECT_NEAR(topLeft.top, 20 * scale, 1.0);
    EXPECT_LE(std::abs(topLeft.width() - topLeft.height()), 1);

    const auto bottomRight = sdltest::find(shot, kBlue);
    // The right and bottom found are the last coloured pixels, not the edge after them, hence the
    // extra 1. At 1280 wide the box ends at 1260, its last column is 1259, and 1280 - 1 - 1259
    // gives 20.
    EXPECT_NEAR(shape.width - 1 - bottomRight.right, 20 * scale, 1.0);
    EXPECT_NEAR(shape.height - 1 - bottomRight.bottom, 20 * scale, 1.0);
    EXPECT_LE(std::abs(bottomRight.width() - bottomRight.height()), 1);
}

// Two heights, 720 and 540, give scales of 1 and 0.75, and the shapes lie on both sides of 16:9,
// so a canvas fixed to one width or one scale fails at least one of them.
INSTANTIATE_TEST_SUITE_P(Aspects, CanvasOnWindow,
                         ::testing::Values(WindowShape{"4:3", 960, 720},
                                           WindowShape{"16:9", 1280, 720},
                                           WindowShape{"19.5:9", 1170, 540},
                                           WindowShape{"21:9", 1260, 540}),
                         [](const ::testing::TestParamInfo<WindowShape>& shapeInfo) {
                             // Test names may hold only letters, digits and underscores, and must
                             // differ from each other: "19.5:9" becomes "Aspect19_5_9".
                             std::string name = shapeInfo.param.aspect;
                             for (char& c : name)
                                 if (c == ':' || c == '.') c = '_';
                             return "Aspect" + name;
                         });

TEST(SdlRenderer, ReportsTheDisplaysDpiToTheLayout) {
    setenv("SIDEWAYS_DPI", "400", 1);
    Stage stage(1280, 720, blackScreen);
    // The environment belongs to the whole process. It is cleared before the ASSERT below, which
    // leaves the test when it fails and would otherwise let later tests run at 400 dpi.
    unsetenv("SIDEWAYS_DPI");
    ASSERT_TRUE(stage.ok()) << stage.error();
    EXPECT_FLOAT_EQ(stage.renderer->pixelWidth(), 1280.0f);
    EXPECT_FLOAT_EQ(stage.renderer->pixelHeight(), 720.0f);
    setenv("SIDEWAYS_DPI", "400", 1);
    // 9 mm at 400 dpi is 141.7 pixels: on a 720-pixel-high drawable, as many canvas units.
    EXPECT_NEAR(stage.engine->ui().millimetresToCanvas(9.0f), 9.0f / 25.4f * 400.0f, 0.01f);
    unsetenv("SIDEWAYS_DPI");
}

TEST(SdlWindow, PixelDpiFromWhatTheDisplayReports) {
    // One display's answer and the density expected from it. Points and pixels are the same width
    // counted in both units; inPoints says which of them the reported density refers to.
    struct Case {
        float reported;
        int points, pixels;
        bool inPoints;
        float expected;
    };
    // The last two rows differ only in inPoints: with it 110 * 2560 / 1280 gives 220, without it
    // 110 stands, so the flag decides and not the sizes alone. NaN has its own row because each
    // ordered comparison with it is false, and a plain range check can let it through.
    const Case cases[] = {
        {0.0f, 1280, 1280, false, 96.0f},  // the display does not say
        {std::nanf(""), 1280, 1280, false, 96.0f},
        {5000.0f, 1280, 1280, false, 96.0f},  // no display is that dense
        {401.0f, 2400, 2400, false, 401.0f},  // a phone, in pixels already
        {110.0f, 1280, 2560, true, 220.0f},   // reported in points on a doubled drawable
        {110.0f, 1280, 2560, false, 110.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(engine::SdlWindow::pixelDpi(c.reported, c.points, c.pixels, c.inPoints),
                        c.expected)
            << "reported " << c.reported;
}

// A backdrop keeps its corners and rim whatever the size of its box; a picture that asks
// for its aspect is fitted, not stretched.
TEST(SdlRenderer, BackdropsAreDrawnInNineSlices) {
    // On this window a canvas unit is a pixel. The panel's centre is at (640, 180) and it covers x
    // from 340 to 940; the icon has the same box size, centred at (640, 540).
    Stage stage(1280, 720, [](engine::Screen& s) {
        blackScreen(s);
        engine::GameObject& panel = s.createObject("panel");
        panel.addComponent<engine::RectTransform>().place({0.5f, 0.25f}, {0, 0}, {600, 100});
        auto& backdrop = panel.addComponent<engine::Image>();
        backdrop.sprite = "frame";
        backdrop.preserveAspect = false;
        backdrop.cornerRadius = 10.0f;
        engine::GameObject& icon = s.createObject("icon");
        icon.addComponent<engine::RectTransform>().place({0.5f, 0.75f}, {0, 0}, {600, 100});
        icon.addComponent<engine::Image>().sprite = "halves";  // 16 x 16, fitted: 100 x 100
    });
    // The pictures go into the stage's own folder, so they can be written only once the stage
    // exists, and they must be there before the screen is loaded and drawn.
    sdltest::writeFramedSprite(stage.folder, "frame", 40, 10, kRed, kBlue);
    sdltest::writeSprite(stage.folder, "halves", 16, 16, 16.0f, kGreen, kYellow);
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const SDL_Surface& shot = stage.frame();
    int rim = 0;  // red pixels along the panel's middle row, left of centre
    // The count runs from the panel's left edge to its centre, so only the left rim is in it. A
    // 40-pixel picture stretched whole to 600 would turn its 10-pixel rim into 150.
    for (int x = 340; x < 640; ++x)
        rim += sdltest::near(sdltest::pixel(shot, x, 180), kRed, 40) ? 1 : 0;
    EXPECT_NEAR(rim, 10, 2) << "the rim stretched with the box";
    EXPECT_TRUE(sdltest::near(sdltest::pixel(shot, 640, 180), kBlue, 10));
    EXPECT_TRUE(sdltest::near(sdltest::pixel(shot, 345, 180), kRed, 40));
    const auto green = sdltest::find(shot, kGreen, 20);
    // The fitted picture is 100 x 100 and green fills its left half, so 50 x 100. Stretched to the
    // box it would be 300 wide.
    EXPECT_NEAR(green.width(), 50, 2);
    EXPECT_NEAR(green.height(), 100, 2);
}

// ------------------------------------------------------------------ labels

TEST(SdlRenderer, LabelTexturesAreRemadeOnlyWhenTheTextChanges) {
    // The setup function fills these in through references, so they are declared before the stage
    // and may be used only after load() has succeeded.
    engine::Label* label = nullptr;
    engine::Label* twoLines = nullptr;
    Stage stage(1280, 720, [&](engine::Screen& s) {
        blackScreen(s);
        engine::GameObject& o = s.createObject("speed");
        o.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {600, 80});
        label = &o.addComponent<engine::Label>();
        label->setText("Speed: 0km/h");
        label->fontSize = 40;
        label->color = color(kYellow);
        engine::GameObject& t = s.createObject("summary");
        t.addComponent<engine::RectTransform>().place({0.5f, 0.0f}, {0, 100}, {600, 120});
        twoLines = &t.addComponent<engine::Label>();
        twoLines->setText("Lap 1\nLap 2");
    });
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    engine::SdlTextCache& cache = stage.renderer->text();

    const SDL_Surface& first = stage.frame();
    EXPECT_EQ(cache.linesRendered(), 3);  // one line, and two
    EXPECT_EQ(cache.picturesComposed(), 3);
    const auto ink = sdltest::find(first, kYellow, 40);
    EXPECT_GT(ink.count, 200) << "the label drew no text";
    EXPECT_NEAR(ink.centerX(), 640, 20);
    EXPECT_NEAR(ink.centerY(), 360, 20);

    for (int i = 0; i < 5; ++i) stage.frame();
    EXPECT_EQ(cache.picturesComposed(), 3) << "a label that keeps its look is not composed again";
    label->setText("Speed: 0km/h");      // the same text: no new revision
    constexpr Rgb kCyan{100, 230, 240};  // light as the yellow: the same shadow
    // Rendering a line and composing its picture are counted apart: a new colour composes one more
    // picture, 3 to 4, from the line already rendered, which stays at 3.
    label->color = color(kCyan);         // a new look, but the same text
    const SDL_Surface& tinted = stage.frame();
    EXPECT_EQ(cache.linesRendered(), 3);
    EXPECT_EQ(cache.picturesComposed(), 4);
    EXPECT_GT(sdltest::find(tinted, kCyan, 40).count, 200) << "the new colour is drawn at once";
    EXPECT_EQ(sdltest::find(tinted, kYellow, 40).count, 0);
    stage.frame();
    EXPECT_EQ(cache.picturesComposed(), 4);

    // (Words: a change of its figures alone would have it drawn from glyphs.)
    label->setText("Top speed");
    stage.frame();
    stage.frame();
    EXPECT_EQ(cache.linesRendered(), 4);
    // Two changes that cancel out before a frame must cost nothing. The counts of 4 lines and 5
    // pictures checked below both come from the first "Top speed" alone.
    label->setText("Full speed");  // and back before the frame: what is drawn is the same
    label->setText("Top speed");
    stage.frame();
    EXPECT_EQ(cache.linesRendered(), 4);
    EXPECT_EQ(cache.picturesComposed(), 5);

    // Both lines of the two-line label are drawn, one under the other.
    const SDL_Surface& shot = stage.frame();
    const auto white = sdltest::find(shot, {255, 255, 255}, 30);
    const int mid = 100;  // the box's centre line, in canvas = pixels here
    int above = 0, below = 0;
    // These bounds are the summary's box: 640 give or take 300 across, 100 give or take 60 down.
    // White pixels on each side of the middle row show that neither line is missing or drawn over
    // the other.
    for (int y = 40; y < 160; ++y)
        for (int x = 340; x < 940; ++x)
            if (sdltest::near(sdltest::pixel(shot, x, y), {255, 255, 255}, 30))
                (y < mid ? above : below)++;
    EXPECT_GT(white.count, 0);
    EXPECT_GT(above, 50);
    EXPECT_GT(below, 50);
}

// A clock: its text changes every frame. After its first changes it is drawn from the
// glyph atlas, renders no line and makes no texture, and it looks like the same text drawn
// as a line (the line's shaping may place a glyph a pixel or two apart).
TEST(SdlRenderer, ALabelThatChangesEveryFrameIsDrawnFromGlyphs) {
    engine::Label* clock = nullptr;
    constexpr Rgb kInk{245, 247, 255};
    // Both labels get the same size, weight, colour and width and differ only in height and text,
    // so that any difference found later comes from the way they are drawn.
    const auto place = [](engine::Screen& s, const char* name, float y, const char* text) {
        engine::GameObject& o = s.createObject(name);
        o.addComponent<engine::RectTransform>().place({0.5f, 0.0f}, {0, y}, {700, 80});
        auto& label = o.addComponent<engine::Label>();
        label.setText(text);
        label.fontSize = 40;
        label.bold = true;
        label.color = color(kInk);
        return &label;
    };
    Stage stage(1280, 720, [&](engine::Screen& s) {
        s.setBackground(color(Rgb{90, 140, 190}));
        place(s, "still", 200, "Lap Time: 01:27:45");
        clock = place(s, "clock", 450, "Lap Time: 00:00:00");
    });
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    engine::SdlTextCache& cache = stage.renderer->text();
    stage.frame();
    const auto show = [&](int hundredths) {
        char text[32];
        std::snprintf(text, sizeof text, "Lap Time: %02d:%02d:%02d", hundredths / 6000,
                      hundredths / 100 % 60, hundredths % 100);
        clock->setText(text);
        // The lambda returns the surface struct by value, but the copy still points at the pixels
        // of the stage's capture. Read it before the next frame.
        return stage.frame();
    };
    // A warm-up before the counters are noted. Steps of 37 take the last figure through 0, 7, 4,
    // 1, 8, 5, 2, 9, 6, 3, so each digit has been shown well before the 30 frames are over.
    for (int t = 0; t < 30; ++t) show(t * 37);
    const int rendered = cache.linesRendered();
    const int made = cache.texturesMade();
    // Ninety more texts, each different from the one before. A label still drawn as a line would
    // raise both counters here.
    for (int t = 30; t < 120; ++t) show(t * 37);
    EXPECT_EQ(cache.linesRendered(), rendered) << "the clock's lines were rendered again";
    EXPECT_EQ(cache.texturesMade(), made) << "the clock made textures";
    // Without this, a clock that drew nothing at all would pass the two checks above.
    EXPECT_GT(cache.glyphsUploaded(), 0);

    // Measures the text in a band of rows across the whole window: the number and the bounds of
    // the pixels close to the ink colour, and apart from them the number of pixels in shadow.
    const auto inkIn = [](const SDL_Surface& s, int top, int bottom) {
        sdltest::Found f;
        int darker = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < s.w; ++x) {
                const Rgb p = sdltest::pixel(s, x, y);
                if (sdltest::near(p, kInk, 40)) {
                    ++f.count;
                    f.left = std::min(f.left, x);
                    f.right = std::max(f.right, x);
                    f.top = std::min(f.top, y);
                    f.bottom = std::max(f.bottom, y);
                }
                // The background is {90, 140, 190}, so this takes pixels more than 30 darker in
                // both red and blue. The ink is lighter than the background and is not counted
                // here.
                if (p.r + 30 < 90 && p.b + 30 < 190) ++darker;
            }
        return std::make_pair(f, darker);
    };

    // The next frame's capture replaces this one's surface: what is read of it, read now.
    const int shotInk = inkIn(show(8865), 430, 570).first.count;  // 01:28:65: every digit and more
    // Now both labels say the same, one kept as a line and the other drawn from glyphs, and both
    // are read from a single capture. The bands lie 250 rows apart, as the labels do, so each
    // shows the same part of its label.
    clock->setText("Lap Time: 01:27:45");
    const SDL_Surface& same = stage.frame();
    const auto [line, lineShadow] = inkIn(same, 180, 320);
    const auto [glyphs, glyphShadow] = inkIn(same, 430, 570);
    ASSERT_GT(line.count, 300);
    EXPECT_NEAR(glyphs.width(), line.width(), 4);
    EXPECT_NEAR(glyphs.height(), line.height(), 1);
    EXPECT_NEAR(glyphs.left + glyphs.width() / 2.0, 640, 4) << "the clock is not centred";
    EXPECT_NEAR(glyphs.top - 250, line.top, 1);
    // Smoothed edges may differ where a glyph falls between pixels, so the ink may differ by a
    // twentieth. The shadow, softer still, gets a tenth and 5 pixels more.
    EXPECT_NEAR(glyphs.count, line.count, line.count / 20);
    EXPECT_NEAR(glyphShadow, lineShadow, lineShadow / 10 + 5) << "the shadow differs";
    EXPECT_GT(shotInk, 300);
}

TEST(SdlRenderer, LabelsOfAGoneScreenAreDropped) {
    Stage stage(640, 360, [](engine::Screen& s) {
        engine::GameObject& o = s.createObject("title");
        o.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {400, 80});
        o.addComponent<engine::Label>().setText("Garage");
    });
    ASSERT_TRUE(stage.ok()) << stage.error();
    stage.engine->registerScreen("empty", [](engine::Screen&) {});
    ASSERT_TRUE(stage.load());
    stage.frame();
    EXPECT_EQ(stage.renderer->text().entryCount(), 1u);
    // The first screen's label goes with its screen. The count is read after the new screen has
    // been drawn once, and that screen has no label to add an entry of its own.
    ASSERT_TRUE(stage.engine->loadScreenNow("empty"));
    stage.frame();
    EXPECT_EQ(stage.renderer->text().entryCount(), 0u);
}

// ------------------------------------------------------------------ world

// A 1 x 1 unit red square sprite on a body, a camera 10 units high on a 480 x 480 window:
// 48 pixels to the unit.
constexpr int kSide = 480;
// The camera looks at the origin, so world (x, y) falls on pixel (kMid + x * kUnit, kMid - y *
// kUnit), y pointing up in the world and down in the picture. World (-3, 0) is pixel (96, 240).
constexpr double kMid = kSide / 2.0;
constexpr double kUnit = kSide / 10.0;
// The setup function holds this object's address and writes car and rider through it, so a
// WorldStage must not be copied or moved. The two pointers stand before the stage because members
// are initialised in that order: a later nullptr would wipe out anything stored while the stage is
// built.
struct WorldStage {
    engine::GameObject* car = nullptr;
    engine::GameObject* rider = nullptr;
    Stage stage;
    explicit WorldStage(bool followCamera = false)
        : stage(kSide, kSide, [this, followCamera](engine::Screen& s) {
              blackScreen(s);
              s.setCameraViewHeight(10.0f);
              s.setCameraCenter({0.0f, 0.0f});
              car = &s.createObject("Car");
              car->setPosition({-3.0f, 0.0f});
              auto& body = car->addComponent<engine::RigidBody>();
              // Without damping the speed stays exact, and the poses after each step can be worked
              // out by hand.
              body.setLinearDamping(0.0f);
              car->addComponent<engine::SpriteRenderer>("red");
              rider = &s.createObject("rider", car);
              // Two units above the car, which is 96 pixels higher in the picture.
              rider->addComponent<FollowParent>(engine::Vec2{0.0f, 2.0f});
              rider->addComponent<engine::SpriteRenderer>("blue");
              if (followCamera) {
                  auto& camera = s.createObject("camera").addComponent<Camera>();
                  camera.target = car;
              }
          }) {
        sdltest::writeSprite(stage.folder, "red", 8, 8, 8.0f, kRed, kRed);
        sdltest::writeSprite(stage.folder, "blue", 8, 8, 8.0f, kBlue, kBlue);
    }
};

TEST(SdlRenderer, BodiesAreDrawnBetweenTheirTwoPoses) {
    WorldStage world;
    Stage& stage = world.stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    world.car->body()->setVelocity({100.0f, 0.0f});  // 2 units a physics step
    // 0.03 s: one physics step and half of the next, so the car is drawn halfway.
    const SDL_Surface& shot = stage.frame(0.03f);
    ASSERT_EQ(stage.engine->physicsStepCount(), 1);
    // Drawing between poses must not move the body: after the frame its position is still the one
    // at the end of the step, and the pose before it is kept alongside.
    EXPECT_NEAR(world.car->previousPosition().x, -3.0f, 1e-4f);
    EXPECT_NEAR(world.car->position().x, -1.0f, 1e-4f);

    const auto red = sdltest::find(shot, kRed);
    // Half of the way from -3 to -1 is -2, which is pixel 240 - 96 = 144. Drawn at its newest pose
    // the car would be at 192.
    EXPECT_NEAR(red.centerX(), kMid + (-2.0) * kUnit, 1.0);  // between -3 and -1
    EXPECT_NEAR(red.centerY(), kMid, 1.0);
    EXPECT_NEAR(red.width(), kUnit, 1.0);
    // The object riding on the car keeps its place on it.
    const auto blue = sdltest::find(shot, kBlue);
    EXPECT_NEAR(blue.centerX(), red.centerX(), 1.0);
    EXPECT_NEAR(blue.centerY(), kMid - 2 * kUnit, 1.0);
}

TEST(SdlRenderer, FollowCameraKeepsTheDrawnCarInTheMiddle) {
    WorldStage world(true);
    Stage& stage = world.stage;
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    world.car->body()->setVelocity({100.0f, 0.0f});
    // The two frames make 0.05 s, two physics steps and half of a third. The car's last poses are
    // -1 and 1, so it is drawn at 0.
    stage.engine->frame(0.02f);
    const SDL_Surface& shot = stage.frame(0.03f);
    // The camera's own centre is the newest pose, x = 1. If the picture were taken from there, the
    // car drawn at 0 would lie 48 pixels left of the middle, so the camera has to be drawn between
    // its poses as well.
    ASSERT_EQ(stage.screen().cameraCenter(), world.car->position());
    const auto red = sdltest::find(shot, kRed);
    EXPECT_NEAR(red.centerX(), kMid, 1.0);
    EXPECT_NEAR(red.centerY(), kMid, 1.0);
}

TEST(SdlRenderer, SurfaceTexturesRepeatAcrossTheShape) {
    Stage stage(kSide, kSide, [](engine::Screen& s) {
        blackScreen(s);
        s.setCameraViewHeight(10.0f);
        s.setCameraCenter({0.0f, 0.0f});
        // The polygon covers the 10 x 10 units in view exactly, so every point sampled below lies
        // on it.
        auto& ground = s.createObject("ground").addComponent<engine::FilledPolygon>(
            std::vector<engine::Vec2>{{-5, -5}, {5, -5}, {5, 5}, {-5, 5}});
        ground.setTexture("stripes");
        ground.setTextureScale(2.0f);  // one red-blue pair every 2 units
    });
    sdltest::writeSprite(stage.folder, "stripes", 16, 16, 8.0f, kRed, kBlue);
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    const SDL_Surface& shot = stage.frame();
    // Red on [2k, 2k + 1), blue on [2k + 1, 2k + 2), at every height.
    auto at = [&](float x, float y) {
        return sdltest::pixel(shot, static_cast<int>(kMid + x * kUnit),
                              static_cast<int>(kMid - y * kUnit));
    };
    // The points lie in the middle of the stripes, where smoothing at the borders does not reach.
    // For example -3.5 is in [-4, -3), red with k = -2, and -4.5 is in [-5, -4), blue with k = -3.
    // The negative side shows that the pattern does not mirror at the origin.
    for (float y : {-4.5f, 0.3f, 3.9f}) {
        for (float x : {-3.5f, -1.5f, 0.5f, 2.5f, 4.5f})
            EXPECT_TRUE(sdltest::near(at(x, y), kRed, 30)) << x << ", " << y;
        for (float x : {-4.5f, -2.5f, -0.5f, 1.5f, 3.5f})
            EXPECT_TRUE(sdltest::near(at(x, y), kBlue, 30)) << x << ", " << y;
    }
}

TEST(SdlRenderer, SkidMarksStayAndFade) {
    engine::Trail* trail = nullptr;
    engine::GameObject* wheel = nullptr;
    Stage stage(kSide, kSide, [&](engine::Screen& s) {
        s.setBackground({1, 1, 1, 1});
        s.setCameraViewHeight(10.0f);
        wheel = &s.createObject("wheel");
        wheel->setPosition({-4.0f, 0.0f});
        trail = &wheel->addComponent<engine::Trail>();
        trail->setColor({0, 0, 0, 1});
        trail->setWidth(0.5f);
        trail->setLifetime(2.5f);
    });
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    trail->setEmitting(true);
    for (int i = 0; i <= 8; ++i) {  // a mark from x = -4 to 4, laid over 2 seconds
        wheel->setPosition({-4.0f + static_cast<float>(i), 0.0f});
        stage.engine->frame(0.25f);
    }
    // Emission stops first and the frame then takes no time, so the picture shows the mark as it
    // was laid, neither longer nor older.
    trail->setEmitting(false);
    const SDL_Surface& shot = stage.frame(0.0f);
    auto at = [&](double x, double y) {
        // Marks are black on white, so the red channel alone tells how dark a pixel is: 255 is
        // bare ground.
        return sdltest::pixel(shot, static_cast<int>(kMid + x * kUnit),
                              static_cast<int>(kMid - y * kUnit))
            .r;
    };
    EXPECT_LT(at(3.5, 0.0), 100) << "the fresh mark is dark";
    // At x = -3.5 the mark is about 2 seconds old in a life of 2.5, at 3.5 less than half a
    // second. The two are compared, so the exact curve of the fading is left open.
    EXPECT_GT(at(-3.5, 0.0), at(3.5, 0.0) + 100) << "the old mark has faded";
    // The mark is 0.5 wide and reaches 0.25 from its middle, so a point 1 unit away is outside it.
    EXPECT_GT(at(0.0, 1.0), 250) << "nothing beside the mark";
}

// With the rubber dab, a mark is dark along its middle and fades out towards its edges.
TEST(SdlRenderer, SkidMarksTakeTheirEdgeFromTheDab) {
    engine::Trail* trail = nullptr;
    engine::GameObject* wheel = nullptr;
    Stage stage(kSide, kSide, [&](engine::Screen& s) {
        s.setBackground({1, 1, 1, 1});
        s.setCameraViewHeight(10.0f);
        wheel = &s.createObject("wheel");
        wheel->setPosition({-4.0f, 0.0f});
        trail = &wheel->addComponent<engine::Trail>();
        trail->setColor({0, 0, 0, 1});
        trail->setWidth(1.0f);  // 48 pixels across
    });
    // Opaque in the middle third of its height, clear above and below.
    std::filesystem::create_directories(stage.folder.path() / "sprites");
    SDL_Surface* dab = SDL_CreateRGBSurfaceWithFormat(0, 12, 12, 32, SDL_PIXELFORMAT_ARGB8888);
    // Filling a surface overwrites its pixels, alpha included, and does not blend. The whole is
    // made clear first, then rows 4 to 7 of the 12 opaque.
    SDL_FillRect(dab, nullptr, SDL_MapRGBA(dab->format, 255, 255, 255, 0));
    const SDL_Rect band{0, 4, 12, 4};
    SDL_FillRect(dab, &band, SDL_MapRGBA(dab->format, 255, 255, 255, 255));
    IMG_SavePNG(dab, (stage.folder.path() / "sprites" / "skid.png").string().c_str());
    SDL_FreeSurface(dab);
    ASSERT_TRUE(stage.ok()) << stage.error();
    ASSERT_TRUE(stage.load());
    trail->setEmitting(true);
    // Three frames of a sixtieth of a second, so age has hardly any part in how dark the mark is.
    for (float x : {-4.0f, 0.0f, 4.0f}) {
        wheel->setPosition({x, 0.0f});
        stage.engine->frame(1.0f / 60.0f);
    }
    const SDL_Surface& shot = stage.frame(0.0f);
    const int x = static_cast<int>(kMid);
    EXPECT_LT(sdltest::pixel(shot, x, static_cast<int>(kMid)).r, 60) << "dark along the middle";
    // Across 48 pixels the opaque third reaches 8 from the middle. These points are about 19 away,
    // still inside the mark's 24, so they are light because of the dab and not because they miss
    // the mark.
    EXPECT_GT(sdltest::pixel(shot, x, static_cast<int>(kMid - 0.4 * kUnit)).r, 200)
        << "clear near the edge";
    EXPECT_GT(sdltest::pixel(shot, x, static_cast<int>(kMid + 0.4 * kUnit)).r, 200)
        << "on both sides";
    EXPECT_TRUE(stage.engine->notices().history().empty()) << "the dab is found, nothing to report";
}

}  // namespace
