// The snap-scrolling strip of both menu screens: the nearest card to the centre marker,
// the glide towards it, drags, and where the garage's strip reopens.
#include <string>

#include "FrontendTestSupport.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scroller.h"

namespace {

using fronttest::MenuTest;

constexpr float kCarSpacing = 280.0f;

class StripTest : public MenuTest {
  protected:
    float stripX() { return controller().panel->anchoredPosition.x; }
    void putStripAt(float x) { controller().panel->anchoredPosition.x = x; }
    // A finger on the strip, moved by dx in a few steps, lifted only if `release`.
    void fingerDrag(float dx, bool release) {
        auto* rect = game.engine().find("scrollpanel")->getComponent<engine::RectTransform>();
        const engine::Vec2 start = rect->rect().center();
        game.engine().input().queue({7, engine::PointerPhase::Began, start, true});
        frames(1);
        for (int i = 1; i <= 4; ++i) {
            game.engine().input().queue(
                {7, engine::PointerPhase::Moved, {start.x + dx * i / 4.0f, start.y}, true});
            frames(1);
        }
        if (release) {
            game.engine().input().queue(
                {7, engine::PointerPhase::Ended, {start.x + dx, start.y}, true});
            frames(1);
        }
    }
};

TEST_F(StripTest, FreshGarageOpensAtOffsetZeroOnCarZero) {
    open("Home_Screen");
    EXPECT_EQ(stripX(), 0.0f);
    frames(30);
    EXPECT_EQ(stripX(), 0.0f);
    EXPECT_EQ(controller().current_car_index, 0);
}

TEST_F(StripTest, EquallyNearButtonsGoToTheHigherIndex) {
    open("Home_Screen");
    putStripAt(-kCarSpacing * 1.5f);  // the centre exactly between cars 1 and 2
    frames(1);
    EXPECT_EQ(controller().current_car_index, 2);
    EXPECT_EQ(controller().lastposition, -2.0f * kCarSpacing);
}

// One glide step covers dt * 10 of the way, all of it from a tenth of a second on.
TEST_F(StripTest, GlideStepIsClampedInterpolation) {
    struct Case {
        float dt;
        float expected;
    };
    const float from = -kCarSpacing + 60.0f;  // car 1 is nearest, its rest offset -280
    const Case cases[] = {
        {1.0f / 60.0f, from + (-kCarSpacing - from) / 6.0f},
        {0.05f, from + (-kCarSpacing - from) * 0.5f},
        {0.1f, -kCarSpacing},
        {0.25f, -kCarSpacing},
        {0.0f, from},
    };
    open("Home_Screen");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        putStripAt(from);
        game.runner().runFrames(1, c.dt);
        EXPECT_FLOAT_EQ(stripX(), c.expected);
    }
}

TEST_F(StripTest, DragEndingBetweenTwoButtonsGlidesToTheNearer) {
    struct Case {
        float dx;
        int car;
    };
    const Case cases[] = {
        {-120.0f, 0}, {-160.0f, 1}, {-3.4f * kCarSpacing, 3}, {-5000.0f, 7}, {400.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        store().writeText("lastcarselectposition", "0");
        open("Home_Screen");
        ASSERT_TRUE(run("drag scrollpanel " + std::to_string(c.dx)).is_null());
        frames(60);
        EXPECT_EQ(controller().current_car_index, c.car);
        EXPECT_NEAR(stripX(), -kCarSpacing * static_cast<float>(c.car), 0.5f);
    }
}

TEST_F(StripTest, WhileDraggingNothingIsSelectedAndTheStripStaysUnderTheFinger) {
    open("Home_Screen");
    frames(1);
    fingerDrag(-300.0f, false);
    EXPECT_TRUE(controller().isDragging());
    EXPECT_EQ(controller().nearestButton(), 1);       // followed every frame
    EXPECT_EQ(controller().current_car_index, 0);     // but not made current
    EXPECT_EQ(text("raceButton"), "Unlock\n$12000");  // still car 0's price
    EXPECT_FLOAT_EQ(stripX(), -300.0f);               // the glide leaves it alone
    game.engine().input().queue({7, engine::PointerPhase::Ended, {340.0f, 292.0f}, true});
    frames(1);
    EXPECT_FALSE(controller().isDragging());
    EXPECT_EQ(controller().current_car_index, 1);
}

TEST_F(StripTest, StoredPositionIsTheTargetWrittenOnlyWhenItChanges) {
    open("Home_Screen");
    frames(10);
    EXPECT_EQ(stored("lastcarselectposition"), "<absent>");  // same target as on opening
    ASSERT_TRUE(run("drag scrollpanel -600").is_null());
    frames(1);
    EXPECT_EQ(stored("lastcarselectposition"), "-560");  // the target, not where it is yet
    store().writeText("lastcarselectposition", "marker");
    frames(30);
    EXPECT_EQ(stored("lastcarselectposition"), "marker");  // gliding on writes nothing
    // The garage reopens on the car last centred, and writes nothing until another is.
    store().writeText("lastcarselectposition", "-560");
    open("Home_Screen");
    EXPECT_EQ(stripX(), -560.0f);
    store().writeText("lastcarselectposition", "marker");
    frames(5);
    EXPECT_EQ(controller().current_car_index, 2);
    EXPECT_EQ(stored("lastcarselectposition"), "marker");
}

TEST_F(StripTest, UnreadableStoredPositionOpensAtZero) {
    store().writeText("lastcarselectposition", "left a bit");
    open("Home_Screen");
    EXPECT_EQ(stripX(), 0.0f);
    EXPECT_EQ(controller().lastposition, 0.0f);
}

TEST_F(StripTest, TrackStripGlidesButNeverStoresAPosition) {
    open("Level_Select");
    ASSERT_TRUE(run("drag scrollpanel -700").is_null());
    frames(60);
    EXPECT_EQ(controller().current_level_index, 2);
    EXPECT_NEAR(stripX(), -660.0f, 0.5f);
    EXPECT_EQ(stored("lastcarselectposition"), "<absent>");
}

}  // namespace
