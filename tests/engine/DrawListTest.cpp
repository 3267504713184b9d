// What a frame shows, without a window: the world by order, bodies between their two
// physics steps, what is out of view left out but for the ground, the UI in pixels and
// the notices laid out under one another.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "HeadlessEngine.h"
#include "engine/GameObject.h"
#include "engine/media/DrawList.h"
#include "engine/media/FilledPolygon.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/TextMeasure.h"
#include "engine/media/Trail.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"

namespace {

using engine::DrawList;
using engine::DrawRequest;
using engine::Vec2;

// Text of 10 pixels a character, broken where a line would pass the wrap width; lines
// 20 pixels apart.
class FixedMeasure : public engine::TextMeasure {
  public:
    bool haveFont = true;
    std::optional<Extent> measure(const void*, std::string_view text, bool, int,
                                  int wrapWidth) override {
        if (!haveFont) return std::nullopt;
        const int width = static_cast<int>(text.size()) * 10;
        const int lines = wrapWidth > 0 ? std::max(1, (width + wrapWidth - 1) / wrapWidth) : 1;
        return Extent{lines, 20};
    }
};

// A 1280 x 720 frame of a camera 10 units high on the origin: 72 pixels to the unit.
constexpr Vec2 kFrame{1280.0f, 720.0f};

struct DrawListTest : ::testing::Test {
    HeadlessEngine host;
    FixedMeasure measure;
    DrawList list;

    DrawListTest() {
        host.engine.notices().setEcho(false);
        host.engine.registerScreen("stage", [](engine::Screen& s) {
            s.setCameraViewHeight(10.0f);
            s.setCameraCenter({0.0f, 0.0f});
        });
        host.engine.loadScreenNow("stage");
    }
    engine::Screen& screen() { return *host.engine.activeScreen(); }
    void build(float alpha = 1.0f) { list.build(screen(), alpha, kFrame, measure); }

    engine::GameObject& polygon(const char* name, Vec2 at, int order) {
        auto& o = screen().createObject(name);
        o.setPosition(at);
        o.addComponent<engine::FilledPolygon>(
             std::vector<Vec2>{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}})
            .setOrder(order);
        return o;
    }
    engine::GameObject& sprite(const char* name, Vec2 at, int order) {
        auto& o = screen().createObject(name);
        o.setPosition(at);
        o.addComponent<engine::SpriteRenderer>().setOrder(order);
        return o;
    }
};

// Where each request of a span stands: the world point of its pose.
std::vector<Vec2> placesOf(std::span<const DrawRequest> requests) {
    std::vector<Vec2> places;
    for (const DrawRequest& r : requests) {
        if (const auto* p = std::get_if<engine::PolygonDraw>(&r))
            places.push_back(p->pose.position);
        if (const auto* s = std::get_if<engine::SpriteDraw>(&r)) places.push_back(s->pose.position);
    }
    return places;
}

template <typename T>
std::vector<T> allOf(std::span<const DrawRequest> requests) {
    std::vector<T> found;
    for (const DrawRequest& r : requests)
        if (const auto* t = std::get_if<T>(&r)) found.push_back(*t);
    return found;
}

TEST_F(DrawListTest, TheWorldIsDrawnByOrderThenAsMade) {
    sprite("car", {1, 0}, 5);
    polygon("kerb", {2, 0}, -50);
    polygon("road", {3, 0}, -100);
    sprite("cone", {4, 0}, 5);
    build();
    // The ground: still shapes and props under the first that may move (none here).
    const std::vector<Vec2> drawn = placesOf(list.ground());
    EXPECT_EQ(drawn, (std::vector<Vec2>{{3, 0}, {2, 0}, {1, 0}, {4, 0}}));
    EXPECT_TRUE(list.world().empty());

    // A changed order is seen in the next frame.
    screen().find("road")->getComponent<engine::FilledPolygon>()->setOrder(10);
    build();
    EXPECT_EQ(placesOf(list.ground()), (std::vector<Vec2>{{2, 0}, {1, 0}, {4, 0}, {3, 0}}));
}

TEST_F(DrawListTest, TheGroundEndsAtTheFirstThingThatMayMove) {
    polygon("road", {0, 0}, -100);
    auto& car = sprite("car", {1, 0}, 0);
    car.addComponent<engine::RigidBody>();
    polygon("bridge", {2, 0}, 10);  // still, but over the car: drawn after it
    screen().createObject("skids").addComponent<engine::Trail>().setOrder(-90);
    build();
    EXPECT_EQ(placesOf(list.ground()), (std::vector<Vec2>{{0, 0}}));
    EXPECT_EQ(placesOf(list.world()), (std::vector<Vec2>{{1, 0}, {2, 0}}));
    EXPECT_TRUE(list.hasTrails());
}

TEST_F(DrawListTest, WhatIsOutOfViewIsLeftOutButTheGroundIsGivenWhole) {
    polygon("near ground", {0, 0}, -100);
    polygon("far ground", {40, 0}, -100);
    auto& carrier = screen().createObject("carrier");
    carrier.addComponent<engine::RigidBody>();
    auto& nearCar = sprite("near car", {8, 0}, 0);  // 8 units: 576 pixels, in the frame
    auto& farCar = sprite("far car", {10, 0}, 0);   // 720 pixels out: past the edge
    nearCar.setParent(&carrier);
    farCar.setParent(&carrier);
    auto& farShape = polygon("far shape", {0, 9}, 0);
    farShape.setParent(&carrier);
    build();
    ASSERT_EQ(list.ground().size(), 2u);
    EXPECT_TRUE(list.inView(list.ground()[0]));
    EXPECT_FALSE(list.inView(list.ground()[1]));
    EXPECT_EQ(placesOf(list.world()), (std::vector<Vec2>{{8, 0}}));

    // A shape reaches as far as its farthest corner, whichever way it is turned.
    farShape.setPosition({0, 5.6f});
    build();
    EXPECT_EQ(placesOf(list.world()).size(), 2u);
}

TEST_F(DrawListTest, BodiesAreDrawnBetweenTheirTwoSteps) {
    auto& car = sprite("car", {0, 0}, 0);
    car.addComponent<engine::RigidBody>();
    car.setRotation(350.0f);
    car.rememberPreviousTransform();
    car.setPosition({4.0f, -2.0f});
    car.setRotation(10.0f);  // 20 degrees on, through 360
    struct Case {
        float alpha;
        Vec2 position;
        float rotation;
    };
    for (const Case& c : {Case{0.0f, {0, 0}, 350.0f}, Case{0.5f, {2, -1}, 360.0f},
                          Case{1.0f, {4, -2}, 370.0f}, Case{1.5f, {4, -2}, 370.0f}}) {
        build(c.alpha);
        const auto sprites = allOf<engine::SpriteDraw>(list.world());
        ASSERT_EQ(sprites.size(), 1u) << "alpha " << c.alpha;
        EXPECT_NEAR(sprites[0].pose.position.x, c.position.x, 1e-4f) << "alpha " << c.alpha;
        EXPECT_NEAR(sprites[0].pose.position.y, c.position.y, 1e-4f) << "alpha " << c.alpha;
        EXPECT_NEAR(sprites[0].pose.rotation, c.rotation, 1e-3f) << "alpha " << c.alpha;
    }
    // A rider is carried round with the car's turn: 2 units ahead of the car at 10 degrees.
    auto& rider = screen().createObject("rider", &car);
    rider.setPosition(car.position() + Vec2{-2.0f * std::sin(10.0f * 3.14159265f / 180.0f),
                                            2.0f * std::cos(10.0f * 3.14159265f / 180.0f)});
    const engine::Pose ridden = DrawList::interpolatedPose(rider, 0.5f);
    EXPECT_NEAR(ridden.position.x, 2.0f, 1e-3f);  // straight ahead of the car at 0 degrees
    EXPECT_NEAR(ridden.position.y, 1.0f, 1e-3f);
    // An object on no body is drawn where it is.
    auto& post = screen().createObject("post");
    post.setPosition({3, 3});
    EXPECT_EQ(DrawList::interpolatedPose(post, 0.5f).position, (Vec2{3, 3}));
}

TEST_F(DrawListTest, AFollowCameraLooksAtItsTargetAsDrawn) {
    auto& car = sprite("car", {0, 0}, 0);
    car.addComponent<engine::RigidBody>();
    car.rememberPreviousTransform();
    car.setPosition({2.0f, 0.0f});
    screen().setCameraCenter(car.position());
    build(0.5f);
    EXPECT_EQ(list.view().center, (Vec2{1.0f, 0.0f}));
    EXPECT_FLOAT_EQ(list.view().unit, 72.0f);
    EXPECT_EQ(list.view().toPixels({1.0f, 0.0f}), (Vec2{640.0f, 360.0f}));
}

TEST_F(DrawListTest, SkidMarksInViewWithTheirFade) {
    auto& skids = screen().createObject("skids").addComponent<engine::Trail>();
    skids.setOrder(0);
    skids.setMinSpacing(0.0f);
    skids.setEmitting(true);
    for (float x : {-2.0f, 0.0f, 2.0f, 20.0f, 22.0f}) {
        skids.gameObject().setPosition({x, 0});
        host.engine.frame(0.1f);
    }
    build();
    const auto trails = allOf<engine::TrailDraw>(list.world());
    ASSERT_EQ(trails.size(), 1u);
    // -2 to 0, 0 to 2, and 2 to 20 that crosses the edge; 20 to 22 lies out of the frame.
    const auto segments = list.segments(trails[0]);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].from, (Vec2{640.0f - 144.0f, 360.0f}));
    EXPECT_LT(segments[0].fromAlpha, segments[2].toAlpha);  // older marks are fainter
    EXPECT_FLOAT_EQ(trails[0].halfWidth, std::max(skids.width() * 72.0f * 0.5f, 0.5f));
}

TEST_F(DrawListTest, TheUiInPixelsWithinTheFrame) {
    auto& panel = screen().createObject("panel");
    panel.addComponent<engine::RectTransform>().place({0, 0}, {10, 20}, {200, 100}, {0, 0});
    panel.addComponent<engine::Image>().cornerRadius = 8.0f;
    auto& gauge = screen().createObject("gauge");
    gauge.addComponent<engine::RectTransform>().place({0, 0}, {10, 200}, {100, 10}, {0, 0});
    gauge.addComponent<engine::Bar>().setValue(0.25f);
    auto& title = screen().createObject("title");
    title.addComponent<engine::RectTransform>().place({0, 0}, {0, 300}, {400, 50}, {0, 0});
    auto& label = title.addComponent<engine::Label>();
    label.setText("Lap 1");
    label.fontSize = 30.0f;
    auto& gone = screen().createObject("gone");
    gone.addComponent<engine::RectTransform>().place({0, 0}, {-500, 0}, {100, 100}, {0, 0});
    gone.addComponent<engine::Image>();

    // A frame twice the canvas: every length doubled.
    list.build(screen(), 1.0f, kFrame * 2.0f, measure);
    const auto fills = allOf<engine::FillDraw>(list.canvas());
    ASSERT_EQ(fills.size(), 3u)
        << "the panel, the bar's back and its fill; not the one off the left";
    EXPECT_FLOAT_EQ(fills[0].rect.x, 20.0f);
    EXPECT_FLOAT_EQ(fills[0].rect.width, 400.0f);
    EXPECT_FLOAT_EQ(fills[0].radius, 16.0f);
    EXPECT_FLOAT_EQ(fills[2].rect.width, 50.0f);
    const auto texts = allOf<engine::TextDraw>(list.canvas());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Lap 1");
    EXPECT_EQ(texts[0].pixelSize, 60);
    EXPECT_TRUE(texts[0].shrinkToFit);
    // White text gets its shadow; dark text none.
    EXPECT_GT(texts[0].shadowAlpha, 0.0f);
    EXPECT_FLOAT_EQ(texts[0].shadowDrop, 60.0f / 16.0f);
    label.color = {0.1f, 0.1f, 0.1f, 1.0f};
    build();
    EXPECT_EQ(allOf<engine::TextDraw>(list.canvas())[0].shadowAlpha, 0.0f);
    label.color = {1, 1, 1, 0};
    build();
    EXPECT_TRUE(allOf<engine::TextDraw>(list.canvas()).empty()) << "clear text is not drawn";
}

TEST_F(DrawListTest, WhatAScrollerHoldsIsClippedToIt) {
    auto& strip = screen().createObject("strip");
    strip.addComponent<engine::RectTransform>().place({0, 0}, {100, 100}, {300, 200}, {0, 0});
    strip.addComponent<engine::Scroller>();
    auto& card = screen().createObject("card", &strip);
    card.addComponent<engine::RectTransform>().place({0, 0}, {0, 0}, {50, 50}, {0, 0});
    card.addComponent<engine::Image>();
    build();
    const auto canvas = list.canvas();
    ASSERT_EQ(canvas.size(), 3u);
    const auto& on = std::get<engine::ClipDraw>(canvas[0]);
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.x, 100);
    EXPECT_EQ(on.width, 300);
    EXPECT_EQ(on.height, 720) << "only across: a lifted card may rise above the strip";
    EXPECT_TRUE(std::holds_alternative<engine::FillDraw>(canvas[1]));
    EXPECT_FALSE(std::get<engine::ClipDraw>(canvas[2]).on);
}

TEST_F(DrawListTest, NoticesStandUnderOneAnotherWithTheHintInTheCorner) {
    engine::Notices& notices = host.engine.notices();
    notices.post("short");
    notices.post(std::string(250, 'x'));  // 2500 pixels: three lines of the banner's 1060
    notices.post("short again");
    build();
    const auto canvas = list.canvas();
    ASSERT_EQ(canvas.size(), 5u);  // the banner, three notices and the hint
    const auto& banner = std::get<engine::FillDraw>(canvas[0]);
    const engine::CanvasRect area = DrawList::noticeArea({1280, 720}, 3);
    EXPECT_FLOAT_EQ(banner.rect.y, area.y);
    EXPECT_FLOAT_EQ(banner.rect.height, area.height);
    const auto texts = allOf<engine::TextDraw>(canvas);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].wrapWidth, 1060);
    // A line's notice takes at least 30 pixels and 4 between; three lines take 60.
    EXPECT_FLOAT_EQ(texts[0].box.y, area.y + 14.0f);
    EXPECT_FLOAT_EQ(texts[1].box.y, texts[0].box.y + 34.0f);
    EXPECT_FLOAT_EQ(texts[2].box.y, texts[1].box.y + 64.0f);
    EXPECT_EQ(texts[3].text, "Tap here to close");
    EXPECT_EQ(texts[3].align, engine::TextAlign::Right);
    EXPECT_EQ(texts[3].place, engine::TextPlace::Bottom);
    EXPECT_FLOAT_EQ(texts[3].box.x, area.x + area.width - 20.0f);

    // Only the latest few are shown.
    for (int i = 0; i < 6; ++i) notices.post("more " + std::to_string(i));
    build();
    const auto many = allOf<engine::TextDraw>(list.canvas());
    ASSERT_EQ(many.size(), DrawList::kMostNoticesShown + 1);
    EXPECT_EQ(many[0].text, "more 2");

    // Without a font nothing is written, but the banner still shows where to tap.
    measure.haveFont = false;
    build();
    EXPECT_TRUE(allOf<engine::TextDraw>(list.canvas()).empty());
    EXPECT_EQ(allOf<engine::FillDraw>(list.canvas()).size(), 1u);
}

}  // namespace
