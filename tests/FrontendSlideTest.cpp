// The track select's two pages sliding between three points, and the position kept in
// the saved progress.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "frontend/Level_Slide.h"

namespace {

using fronttest::MenuTest;

class SlideTest : public MenuTest {
  protected:
    // Looked up anew on each call, so a test may reopen the screen in between. The track select
    // must be open, as the result of find is used unchecked.
    Level_Slide& slide() { return *game.engine().find("Car_Select")->getComponent<Level_Slide>(); }
    float canvasX(const std::string& name) {
        return game.engine().find(name)->getComponent<engine::RectTransform>()->worldPosition().x;
    }
    // Puts the slide's state straight into the store, flags as text and the counter as an int, the
    // kinds the slide itself writes. Call it before opening the screen, which takes its starting
    // position from these keys.
    void saveState(const char* check, const char* check1, const char* check2, int count) {
        store().writeText("check", check);
        store().writeText("check1", check1);
        store().writeText("check2", check2);
        store().writeInt("count", count);
    }
    // Joins the four keys in the order they are written, so one comparison covers them all. A key
    // without an entry shows as "<absent>".
    std::string storedState() {
        return stored("check") + " " + stored("check1") + " " + stored("check2") + " " +
               stored("count");
    }
};

TEST_F(SlideTest, FreshInstallStartsInTheMiddle) {
    open("Level_Select");
    frames(1);
    EXPECT_EQ(slide().position(), 0);
    EXPECT_TRUE(slide().middleShown());
    EXPECT_FALSE(pressable("btright"));
    EXPECT_TRUE(pressable("btleft"));
    EXPECT_FLOAT_EQ(canvasX("obj1"), canvasX("slide_center"));
    EXPECT_FLOAT_EQ(canvasX("obj2"), canvasX("slide_right"));
    EXPECT_EQ(storedState(), "<absent> <absent> <absent> <absent>");  // nothing written yet
}

// The strip's cards its scroll area's ends cut: at rest one lies across the right end.
std::vector<std::string> cutCards(engine::Engine& engine) {
    // A card counts as cut when it overlaps the area and also sticks out of it. With an area from
    // 0 to 100, a card from 90 to 120 is cut, while one from 100 to 130 only touches the edge and
    // is not.
    const engine::CanvasRect area =
        engine.find("scrollpanel")->getComponent<engine::RectTransform>()->rect();
    std::vector<std::string> cut;
    for (engine::GameObject* card : engine.find("panel")->children()) {
        if (!card->activeInHierarchy()) continue;
        const engine::CanvasRect r = card->getComponent<engine::RectTransform>()->rect();
        if (r.x < area.x + area.width && r.x + r.width > area.x &&
            (r.x < area.x || r.x + r.width > area.x + area.width))
            cut.push_back(card->name());
    }
    return cut;
}

TEST_F(SlideTest, APageInMotionCarriesNoCardCutAlongItsEdge) {
    open("Level_Select");
    frames(60);
    const std::vector<std::string> atRest = cutCards(game.engine());
    // Without a cut card at rest, the empty lists expected during the slide would prove nothing.
    ASSERT_FALSE(atRest.empty());  // the strip runs on past the screen's edge
    for (const char* tab : {"btleft", "btright"}) {
        SCOPED_TRACE(tab);
        click(tab);
        // A frame covers a fortieth of the remaining way, so after 40 frames more than a third is
        // still left and each check falls within the motion.
        for (int f = 0; f < 40; ++f) {
            frames(1);
            EXPECT_EQ(cutCards(game.engine()), std::vector<std::string>{}) << "frame " << f;
        }
        // Lets the page come to rest before the next tab is clicked, and before the final
        // comparison with the resting strip.
        frames(600);
    }
    // At rest again, the strip shows as it did.
    EXPECT_EQ(cutCards(game.engine()), atRest);
}

// Each click from each counter value: the state it leaves and the four keys it stores.
TEST_F(SlideTest, ClicksMoveTheCounterAndFlagsAndStoreThem) {
    struct Case {
        const char* flags;  // stored before: check check1 check2
        int before;
        bool right;  // right_click, else left_click
        int after;
        const char* state;  // stored after
    };
    // The rows with 7, -7 and the two int limits start from counters no click leaves behind. They
    // come back to 1 or -1 without overflowing, and the flags stay as they were. The lowest int is
    // written as a subtraction because 2147483648 does not fit an int.
    const Case cases[] = {
        {"False True False", 0, false, -1, "False False True -1"},
        {"False False True", -1, false, -1, "False False True -1"},  // already left
        {"False False True", -1, true, 0, "False True False 0"},
        {"False True False", 0, true, 1, "True False False 1"},
        {"True False False", 1, true, 1, "True False False 1"},
        {"True False False", 1, false, 0, "False True False 0"},
        {"False True False", 7, true, 1, "False True False 1"},  // flags untouched
        {"False True False", -7, false, -1, "False True False -1"},
        {"False True False", 2147483647, true, 1, "False True False 1"},
        {"False True False", -2147483647 - 1, false, -1, "False True False -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.flags) + " " + std::to_string(c.before) +
                     (c.right ? " right" : " left"));
        std::string f = c.flags;
        // The first and last spaces split the three flags. For "False True False" they are at 5
        // and 10, which gives "False", then four characters from 6, "True", then the rest from 11,
        // "False".
        const auto a = f.find(' '), b = f.rfind(' ');
        saveState(f.substr(0, a).c_str(), f.substr(a + 1, b - a - 1).c_str(),
                  f.substr(b + 1).c_str(), c.before);
        open("Level_Select");
        // The handlers are called directly because a tab is not pressable in every state tried
        // here: btleft is off once the left page is shown, and btright is off in the middle.
        if (c.right)
            slide().right_click();
        else
            slide().left_click();
        EXPECT_EQ(slide().position(), c.after);
        EXPECT_EQ(storedState(), c.state);
    }
}

TEST_F(SlideTest, LeftPageSlidesInAndTheTabsSwap) {
    open("Level_Select");
    frames(1);
    click("btleft");
    EXPECT_TRUE(slide().leftShown());
    EXPECT_TRUE(pressable("btright"));
    EXPECT_FALSE(pressable("btleft"));
    // Each frame covers dt * 1.5 of the remaining way.
    const float before = canvasX("obj2");
    const float goal = canvasX("slide_center");
    frames(1);
    // At 60 frames a second one step is 1.5 / 60, a fortieth of the way. A page 400 units from its
    // goal would move 10 in this frame and 9.75 in the next.
    EXPECT_NEAR(canvasX("obj2"), before + (goal - before) * 1.5f / 60.0f, 0.01f);
    // A single long frame covers 0.375 of the remaining way, which must not throw the page past
    // its goal. The slide only closes in on its end point, hence the half-unit tolerance below.
    game.runner().runFrames(1, 0.25f);
    frames(600);
    EXPECT_NEAR(canvasX("obj1"), canvasX("slide_left"), 0.5f);
    EXPECT_NEAR(canvasX("obj2"), canvasX("slide_center"), 0.5f);
    click("btright");
    frames(600);
    EXPECT_TRUE(slide().middleShown());
    EXPECT_NEAR(canvasX("obj1"), canvasX("slide_center"), 0.5f);
    EXPECT_NEAR(canvasX("obj2"), canvasX("slide_right"), 0.5f);
}

TEST(SlideRestartTest, PositionIsShownAgainAfterTheGameRestarts) {
    // The process id keeps test runs at the same time out of each other's directory.
    const auto dir =
        std::filesystem::temp_directory_path() / ("sideways_slide_" + std::to_string(::getpid()));
    // A failed ASSERT returns before the cleanup at the end, so leftovers under the same name are
    // removed first.
    std::filesystem::remove_all(dir);
    Game::Options options = fronttest::inMemory();
    // The position has to pass through real files, since an in-memory store would vanish with the
    // first game.
    options.inMemory = false;
    options.dataDir = dir;
    {
        // The inner scope destroys the first game before the second opens the same directory. No
        // frame runs after the click, so the click itself has to save the position.
        Game first(options);
        first.start("Level_Select");
        ASSERT_TRUE(first.runner().command("click btleft").is_null());
    }
    Game second(options);
    second.start("Level_Select");
    auto* slide = second.engine().find("Car_Select")->getComponent<Level_Slide>();
    EXPECT_TRUE(slide->leftShown());
    EXPECT_EQ(slide->position(), -1);
    std::filesystem::remove_all(dir);
}

// The flags, not the counter, choose where the pages go: a counter of 0 alone does not bring back
// the middle position. The positions are compared exactly, as even a tiny step would be a
// movement.
TEST_F(SlideTest, WithNoFlagSetNothingMovesAndTheButtonsKeepTheirStates) {
    saveState("False", "False", "False", 0);
    open("Level_Select");
    const float x1 = canvasX("obj1"), x2 = canvasX("obj2");
    frames(60);
    EXPECT_EQ(canvasX("obj1"), x1);
    EXPECT_EQ(canvasX("obj2"), x2);
    EXPECT_TRUE(pressable("btright"));  // as the screen made them
    EXPECT_TRUE(pressable("btleft"));
}

}  // namespace
