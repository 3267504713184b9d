// Every purchase is tested at the press itself: the controls of a frame all see the last
// frame's button states and tags, so two presses in one frame (two fingers, a double tap
// in a slow frame) must not both get through.
#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "state/SaveEncoding.h"

namespace {

using fronttest::MenuTest;

class PurchaseAtPressTest : public MenuTest {
  protected:
    void SetUp() override { stubRaceScreens(); }
    // Presses and releases each named control in turn, all before the next frame.
    void pressAllInOneFrame(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            ASSERT_TRUE(run("down " + name).is_null()) << name;
            ASSERT_TRUE(run("up " + name).is_null()) << name;
        }
        frames(1);
    }
    void openGarageOnCar(int car, const std::string& cash) {
        store().writeText("cash", cash);
        store().writeText("lastcarselectposition",
                          SaveEncoding::generalFloatText(-280.0f * static_cast<float>(car)));
        open("Home_Screen");
        frames(1);
        ASSERT_EQ(controller().current_car_index, car);
    }
};

TEST_F(PurchaseAtPressTest, ACarIsPaidForOnce) {
    openGarageOnCar(0, "24000");
    ASSERT_EQ(tag("raceButton"), "Buy_Car");
    pressAllInOneFrame({"raceButton", "raceButton"});
    EXPECT_TRUE(controller().cars[0].unlocked);
    EXPECT_EQ(passingData::Cash, 12000);
    EXPECT_EQ(stored("cash"), "12000");
    EXPECT_EQ(screen(), "Home_Screen");  // the second press does not act on the new tag either
}

TEST_F(PurchaseAtPressTest, ATrackIsPaidForOnceInCash) {
    passingData::Cash = 6;  // twice track 2's price
    open("Level_Select");
    controller().panel->anchoredPosition.x = -330.0f * 2;
    frames(1);
    ASSERT_EQ(tag("raceButton"), "Buy_Level");
    pressAllInOneFrame({"raceButton", "raceButton"});
    EXPECT_TRUE(controller().levels[2].unlocked);
    EXPECT_EQ(passingData::Cash, 3);
    EXPECT_EQ(stored("cash"), "3");
    EXPECT_EQ(screen(), "Level_Select");
}

TEST_F(PurchaseAtPressTest, StarUnlocksStopWhenTheStarsRunOut) {
    // Cards 2 (1 star) and 4 (2 stars) both open to two stars; only one can be had.
    store().writeInt("stars", 2);
    store().writeText("level2unlocked", "True");
    open("Level_Select");
    frames(1);
    ASSERT_TRUE(pressable("Button_Level_4"));
    ASSERT_TRUE(pressable("Button_Level_2"));
    pressAllInOneFrame({"Button_Level_4", "Button_Level_2"});
    EXPECT_TRUE(controller().levels[3].unlocked);
    EXPECT_FALSE(controller().levels[1].unlocked);
    EXPECT_EQ(passingData::Stars, 0);
    EXPECT_EQ(stored("stars"), "0");
    EXPECT_EQ(stored("level1unlocked"), "<absent>");
}

struct UpgradeCase {
    const char* name;
    const char* cash;
    const char* speedFigure;  // car 0: stock 24, limit 38
    const char* cashAfter;
    const char* speedAfter;
};

TEST_F(PurchaseAtPressTest, UpgradesStopAtThePriceAndTheLimit) {
    const UpgradeCase cases[] = {
        // 1000 pays the first point (1000), not the second (2000).
        {"price", "1000", "24", "0", "25"},
        // One point short of the limit: plenty of cash buys that one point only.
        {"limit", "100000", "37", "99000", "38"},
    };
    for (const UpgradeCase& c : cases) {
        SCOPED_TRACE(c.name);
        store().writeText("car0unlocked", "True");
        store().writeText("car0enginelevel", "1");
        store().writeInt("car0speed", SaveEncoding::parseDecimal(c.speedFigure, 0));
        openGarageOnCar(0, c.cash);
        click("upgradeButton");
        frames(1);
        ASSERT_EQ(screen(), "upgrade_car");
        ASSERT_TRUE(pressable("upgrade_Engine"));
        pressAllInOneFrame({"upgrade_Engine", "upgrade_Engine"});
        EXPECT_EQ(stored("cash"), c.cashAfter);
        EXPECT_EQ(stored("car0speed"), c.speedAfter);
        EXPECT_EQ(stored("car0enginelevel"), "2");
    }
}

}  // namespace
