// The garage: the car roster from the saved progress, the centred car's bars and race
// button, buying a car, and what is handed on to the next screen.
#include <string>

#include "FrontendTestSupport.h"
#include "frontend/CarRoster.h"
#include "state/SaveEncoding.h"

namespace {

using fronttest::MenuTest;

// Checks the garage screen from saved progress to hand-off. A test writes saved keys, opens the
// screen and runs a frame so that the controller picks the car nearest the centre and refreshes
// the labels. Then it clicks objects by name and reads the labels, the stored keys and the shared
// passingData, which carries the chosen car's figures to the next screen. Saved keys have to be
// written before the screen opens, because opening it reads them back.
constexpr float kCardSpacing = 280.0f;

class CarSelectTest : public MenuTest {
  protected:
    // Opens the garage with car `index` on the centre, as if the player had left it there.
    void openOnCar(int index) {
        store().writeText("lastcarselectposition", SaveEncoding::generalFloatText(
                                                       -kCardSpacing * static_cast<float>(index)));
        open("Home_Screen");
        frames(1);
        ASSERT_EQ(controller().current_car_index, index);
    }
};

TEST_F(CarSelectTest, FreshInstallHasAllCarsLockedAndOnlyCarZeroAffordable) {
    open("Home_Screen");
    frames(1);
    EXPECT_EQ(text("cash"), "Cash: $15000");
    // Opening the garage writes nothing for a locked car: a missing key reads as locked.
    EXPECT_EQ(stored("car0unlocked"), "<absent>");
    ASSERT_EQ(controller().cars.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const Cars_1& car = controller().cars[static_cast<std::size_t>(i)];
        const auto& table = CarRoster::table()[static_cast<std::size_t>(i)];
        EXPECT_FALSE(car.unlocked);
        EXPECT_EQ(car.speed, table.speed);
        EXPECT_EQ(car.handling, table.handling);
        EXPECT_EQ(car.traction, table.traction);
        EXPECT_EQ(car.damage, table.damage);
        EXPECT_EQ(car.unlockcost, table.unlockcost);
        EXPECT_EQ(car.unlockcost <= 15000, i == 0);
    }
}

// The race button's tag and label, and the upgrade button, follow the centred car.
TEST_F(CarSelectTest, RaceButtonFollowsTheCentredCar) {
    // Car 2 is the one owned car, so the other two rows show a price and hide the upgrade button.
    store().writeText("car2unlocked", "True");
    struct Case {
        int car;
        const char* tag;
        const char* label;
        bool upgradeShown;
    };
    const Case cases[] = {
        {0, "Buy_Car", "Unlock\n$12000", false},
        {2, "Level_Select", "Level Select", true},
        {7, "Buy_Car", "Unlock\n$68000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.car);
        openOnCar(c.car);
        EXPECT_EQ(tag("raceButton"), c.tag);
        EXPECT_EQ(text("raceButton"), c.label);
        EXPECT_EQ(active("upgradeButton"), c.upgradeShown);
    }
}

TEST_F(CarSelectTest, BuyingCarZeroFromTheStartingCashLeavesExactly3000) {
    open("Home_Screen");
    frames(1);
    click("raceButton");
    // 15000 at the start less car 0's price of 12000.
    EXPECT_EQ(stored("cash"), "3000");
    EXPECT_EQ(stored("car0unlocked"), "True");
    EXPECT_EQ(stored("lastcarused"), "0");
    EXPECT_EQ(passingData::Cash, 3000.0f);
    EXPECT_EQ(screen(), "Home_Screen");
    // The next frame shows the owned state, with nothing else to refresh it.
    EXPECT_EQ(tag("raceButton"), "Level_Select");
    EXPECT_EQ(text("raceButton"), "Level Select");
    EXPECT_TRUE(active("upgradeButton"));
    EXPECT_EQ(text("cash"), "Cash: $3000");
    // Bought and kept: the garage opened again reads it back.
    open("Home_Screen");
    frames(1);
    EXPECT_TRUE(controller().cars[0].unlocked);
    EXPECT_EQ(text("cash"), "Cash: $3000");
}

TEST_F(CarSelectTest, CashExactlyThePriceBuysAndOneLessDoesNot) {
    struct Case {
        const char* cash;
        bool bought;
        const char* cashAfter;
    };
    const Case cases[] = {
        {"18000", true, "0"}, {"17999", false, "17999"}, {"17999.5", false, "17999.5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        store().writeText("cash", c.cash);
        store().writeText("car1unlocked", "False");
        openOnCar(1);
        click("raceButton");
        EXPECT_EQ(controller().cars[1].unlocked, c.bought);
        EXPECT_EQ(stored("car1unlocked"), c.bought ? "True" : "False");
        EXPECT_EQ(stored("cash"), c.cashAfter);
        EXPECT_EQ(tag("raceButton"), c.bought ? "Level_Select" : "Buy_Car");
    }
}

TEST_F(CarSelectTest, OwnedCarGoesToTrackSelectWithItsFiguresUnclamped) {
    // Car 3's damage capacity starts above its limit; a saved figure may be anything.
    store().writeText("car3unlocked", "true");
    store().writeInt("car3speed", -4);
    openOnCar(3);
    EXPECT_EQ(show("damageBar")["value"], 45.0);  // the bar shows it full
    EXPECT_EQ(show("damageBar")["max"], 45.0);
    // The saved -4 is cut to 0 for the bar alone; the hand-off checked below keeps -4, and also
    // the damage of 80 above its limit of 45.
    EXPECT_EQ(show("speedBar")["value"], 0.0);
    click("raceButton");
    frames(1);
    EXPECT_EQ(screen(), "Level_Select");
    EXPECT_EQ(passingData::car_index, 3);
    EXPECT_EQ(passingData::currentcarTopSpeed, -4.0f);
    EXPECT_EQ(passingData::currentcarHandling, 12.0f);
    EXPECT_EQ(passingData::currentcarTraction, 30.0f);
    EXPECT_EQ(passingData::currentcarDamage, 80.0f);
    EXPECT_EQ(passingData::currentcarMaxSpeed, 40.0f);
    EXPECT_EQ(passingData::currentcarMaxHandling, 35.0f);
    EXPECT_EQ(passingData::currentcarMaxTraction, 50.0f);
    EXPECT_EQ(passingData::currentcarMaxDamage, 45.0f);
}

TEST_F(CarSelectTest, BarsTakeTheCarsLimitsAndShareOneScale) {
    openOnCar(4);  // handling 24 against a limit of 10
    const float full = controller().slideleft->width();
    auto barWidth = [&](const char* name) {
        return game.engine().find(name)->getComponent<engine::RectTransform>()->width();
    };
    EXPECT_EQ(show("accelBar")["value"], 10.0);
    EXPECT_FLOAT_EQ(barWidth("speedBar"), full);  // 65: the largest speed limit
    // A bar's width follows the car's limit, not its current value: a limit of 10 on a scale of 60
    // takes a sixth of the full width.
    EXPECT_FLOAT_EQ(barWidth("accelBar"), 10.0f / 60.0f * full);
    EXPECT_FLOAT_EQ(barWidth("tractBar"), full);
    EXPECT_FLOAT_EQ(barWidth("damageBar"), 70.0f / 100.0f * full);
}

TEST_F(CarSelectTest, UpgradeButtonHandsTheCarToTheShop) {
    // The upgrade button is shown for owned cars, so the car has to be unlocked before the click.
    store().writeText("car5unlocked", "True");
    openOnCar(5);
    click("upgradeButton");
    frames(1);
    EXPECT_EQ(screen(), "upgrade_car");
    EXPECT_EQ(passingData::car_index, 5);
    EXPECT_EQ(passingData::currentcarTopSpeed, 38.0f);
    EXPECT_EQ(passingData::currentcarMaxDamage, 90.0f);
}

TEST_F(CarSelectTest, SettingsButtonAddsAThousandEachTimeAndSavesIt) {
    open("Home_Screen");
    frames(1);
    click("Settings_Clicked");
    // No cash is stored yet, so the first click adds to the default of 15000.
    EXPECT_EQ(stored("cash"), "16000");
    click("Settings_Clicked");
    EXPECT_EQ(stored("cash"), "17000");
    frames(1);
    EXPECT_EQ(text("cash"), "Cash: $17000");
}

TEST_F(CarSelectTest, CashLabelShowsWholeDollarsOfEveryStoredForm) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // Float texts as earlier saves wrote them read on; a fraction (never written by the
    // game) is dropped.
    const Case cases[] = {{"2.5", "Cash: $2"},
                          {"3000", "Cash: $3000"},
                          {"not cash", "Cash: $15000"},
                          {"1e+07", "Cash: $10000000"},
                          {"1.677722e+07", "Cash: $16777220"},
                          {"268436456", "Cash: $268436456"},
                          {"9007199254740993", "Cash: $9007199254740993"}};
    for (const Case& c : cases) {
        store().writeText("cash", c.stored);
        open("Home_Screen");
        frames(1);
        EXPECT_EQ(text("cash"), c.shown) << c.stored;
    }
}

}  // namespace
