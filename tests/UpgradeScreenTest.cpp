// The upgrade shop: prices that grow level by level, buttons offered only while a point
// can be bought, the limits, and the figures and levels saved per car.
#include <string>

#include "FrontendTestSupport.h"
#include "state/SaveEncoding.h"
#include "upgrade/upgrade_car.h"

namespace {

using fronttest::MenuTest;

// One row per upgrade, so a test can loop over all four. The button shows a "$" and the price
// followed by suffix, and the two keys go after the car's prefix, as in "car2" + "speed". x picks
// the car 0 limit in the test of the last point.
struct Figure {
    int x;
    const char* button;
    const char* bar;
    const char* suffix;
    int unitPrice;
    const char* figureKey;  // after "car" + i
    const char* levelKey;
};
const Figure kFigures[] = {
    {0, "upgrade_Engine", "speedBar", "\nSpeed + 1", 1000, "speed", "enginelevel"},
    {1, "upgrade_Handling", "handlingBar", "\nHandling + 1", 1000, "acceleration", "handlinglevel"},
    {2, "upgrade_Traction", "tractBar", "\nTraction + 1", 500, "traction", "tractionlevel"},
    {3, "upgrade_Damage", "damageBar", "\nDamage + 1", 200, "damage", "damagelevel"},
};

// Every visit starts again from Home_Screen and rewrites the cash, but figures and levels already
// in the store stay. Tests can therefore open the shop several times and see what an earlier visit
// saved.
class UpgradeTest : public MenuTest {
  protected:
    // Goes to the shop the player's way: garage, car centred, upgrade button.
    void openShopFor(int car, const std::string& cash = "100000") {
        // The store is filled before Home_Screen opens, so the garage starts out with this car
        // unlocked, the cash set and the list scrolled to it.
        store().writeText("car" + std::to_string(car) + "unlocked", "True");
        store().writeText("cash", cash);
        // Cars sit 280 units apart in the garage's list, so car 2 is centred at -560.
        store().writeText("lastcarselectposition",
                          SaveEncoding::generalFloatText(-280.0f * static_cast<float>(car)));
        open("Home_Screen");
        frames(1);
        click("upgradeButton");
        frames(1);
        // A fatal assertion leaves only this helper: the calling test carries on with its next
        // line.
        ASSERT_EQ(screen(), "upgrade_car");
    }
    std::string key(int car, const char* suffix) { return "car" + std::to_string(car) + suffix; }
};

TEST_F(UpgradeTest, EachPurchaseCostsOneUnitPriceMoreThanTheLast) {
    openShopFor(2);
    for (const Figure& f : kFigures) {
        SCOPED_TRACE(f.button);
        const int price = f.unitPrice;
        EXPECT_EQ(text(f.button), "$" + std::to_string(price) + f.suffix);
        // Read afresh for each row because all four spend from the same visit: Engine costs 1000 +
        // 2000, so Handling starts from 97000. Whole amounts of this size are exact in a float, so
        // plain equality holds.
        const float cashBefore = passingData::Cash;
        click(f.button);
        EXPECT_EQ(passingData::Cash, cashBefore - static_cast<float>(price));
        EXPECT_EQ(text(f.button), "$" + std::to_string(2 * price) + f.suffix);
        click(f.button);
        EXPECT_EQ(text(f.button), "$" + std::to_string(3 * price) + f.suffix);
        // With nothing stored the level counts as 1, so two purchases save 3.
        EXPECT_EQ(stored(key(2, f.levelKey)), "3");
    }
    // 100000 - 3 * (1000 + 1000 + 500 + 200), written after every purchase.
    EXPECT_EQ(stored("cash"), "91900");
    EXPECT_EQ(text("txtCash"), "Available Cash $91900");
}

TEST_F(UpgradeTest, FirstSpeedUpgradeSavesTheFigurePlusOneAndLevelTwo) {
    // Has to be stored before the shop opens, one visit being enough to read it, show it and add
    // the point: 33 becomes 34 against a limit of 38.
    store().writeInt("car2speed", 33);
    openShopFor(2);
    EXPECT_EQ(show("speedBar")["value"], 33.0);
    EXPECT_EQ(show("speedBar")["max"], 38.0);
    click("upgrade_Engine");
    EXPECT_EQ(stored("car2speed"), "34");
    EXPECT_EQ(stored("car2enginelevel"), "2");
    EXPECT_EQ(stored("cash"), "99000");
    EXPECT_EQ(show("speedBar")["value"], 34.0);
    // The garage reads it back, and the next race is handed the new figure.
    click("backClicked");
    EXPECT_EQ(screen(), "Home_Screen");
    frames(1);
    EXPECT_EQ(controller().cars[2].speed, 34);
    EXPECT_EQ(show("speedBar")["value"], 34.0);
    click("raceButton");
    EXPECT_EQ(passingData::currentcarTopSpeed, 34.0f);
}

TEST_F(UpgradeTest, ButtonIsOfferedWithExactlyTheCostAndNotOneLess) {
    struct Case {
        const char* cash;
        bool speed, handling, traction, damage;
    };
    // Nothing is bought in between, so each visit asks the first prices: 1000, 1000, 500 and 200.
    // The 499.5 row shows that cash is compared with its fraction: rounded to 500 it would wrongly
    // offer Traction.
    const Case cases[] = {
        {"1000", true, true, true, true},   {"999", false, false, true, true},
        {"500", false, false, true, true},  {"499.5", false, false, false, true},
        {"200", false, false, false, true}, {"199", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cash);
        openShopFor(0, c.cash);
        EXPECT_EQ(pressable("upgrade_Engine"), c.speed);
        EXPECT_EQ(pressable("upgrade_Handling"), c.handling);
        EXPECT_EQ(pressable("upgrade_Traction"), c.traction);
        EXPECT_EQ(pressable("upgrade_Damage"), c.damage);
    }
}

TEST_F(UpgradeTest, DisabledButtonBuysNothing) {
    openShopFor(0, "999");
    click("upgrade_Engine");
    // The keys being absent also shows that merely opening the shop writes no figure or level.
    EXPECT_EQ(stored("car0speed"), "<absent>");
    EXPECT_EQ(stored("car0enginelevel"), "<absent>");
    EXPECT_EQ(stored("cash"), "999");
}

TEST_F(UpgradeTest, LastPointBelowTheLimitThenMax) {
    for (const Figure& f : kFigures) {
        SCOPED_TRACE(f.button);
        // Car 0's limits: speed 38, handling 25, traction 26, damage 45.
        const int limit = f.x == 0 ? 38 : f.x == 1 ? 25 : f.x == 2 ? 26 : 45;
        // One point below the limit, so a single purchase reaches it: speed goes from 37 to 38.
        // Limits reached by earlier rows stay stored, which does no harm since each row looks only
        // at its own button.
        store().writeInt(key(0, f.figureKey), limit - 1);
        openShopFor(0);
        ASSERT_TRUE(pressable(f.button));
        click(f.button);
        EXPECT_EQ(stored(key(0, f.figureKey)), std::to_string(limit));
        EXPECT_EQ(text(f.button), "Max");
        EXPECT_FALSE(pressable(f.button));
        click(f.button);  // nothing more to buy
        EXPECT_EQ(stored(key(0, f.figureKey)), std::to_string(limit));
        // The first click took the level from 1 to 2, and the click on the "Max" button must not
        // raise it further.
        EXPECT_EQ(stored(key(0, f.levelKey)), "2");
    }
}

TEST_F(UpgradeTest, StoredFigureAboveItsLimitShowsFullMaxAndDisabled) {
    openShopFor(3);  // damage capacity 80 against a limit of 45
    EXPECT_EQ(show("damageBar")["value"], 45.0);
    EXPECT_EQ(text("upgrade_Damage"), "Max");
    EXPECT_FALSE(pressable("upgrade_Damage"));
    // One upgrade at its limit leaves the others on sale at their own first price.
    EXPECT_EQ(text("upgrade_Engine"), "$1000\nSpeed + 1");
    EXPECT_EQ(show("carImage")["sprite"], "car_3");
}

TEST_F(UpgradeTest, LevelsArePerCar) {
    openShopFor(3);
    click("upgrade_Engine");
    click("upgrade_Engine");
    EXPECT_EQ(text("upgrade_Engine"), "$3000\nSpeed + 1");
    // Car 4 has no stored level, so it must start at the first price and not take over the level
    // reached for car 3. Going back to car 3 then proves its two purchases came from the store.
    openShopFor(4);
    EXPECT_EQ(text("upgrade_Engine"), "$1000\nSpeed + 1");
    EXPECT_EQ(stored("car4enginelevel"), "<absent>");
    openShopFor(3);
    EXPECT_EQ(text("upgrade_Engine"), "$3000\nSpeed + 1");
}

TEST_F(UpgradeTest, BarsTakeTheCarsLimitsOnOneScale) {
    openShopFor(7);
    auto barWidth = [&](const char* name) {
        return game.engine().find(name)->getComponent<engine::RectTransform>()->width();
    };
    auto* shop = game.engine().find("controller")->getComponent<upgrade_car>();
    // Kept as a plain number, so nothing needs this shop's component once the second visit has
    // opened another screen.
    const float full = shop->slideleft->width();
    EXPECT_FLOAT_EQ(barWidth("speedBar"), full);
    EXPECT_FLOAT_EQ(barWidth("handlingBar"), full);
    EXPECT_FLOAT_EQ(barWidth("tractBar"), full);
    EXPECT_FLOAT_EQ(barWidth("damageBar"), full);
    openShopFor(0);
    // A bar is as wide as the car's limit is on the shared scale, which tops out at 65 for speed
    // and 100 for damage. Car 7 fills all four, while car 0's speed limit of 38 gives about 58% of
    // the full width.
    EXPECT_FLOAT_EQ(barWidth("speedBar"), 38.0f / 65.0f * full);
    EXPECT_FLOAT_EQ(barWidth("damageBar"), 45.0f / 100.0f * full);
}

TEST_F(UpgradeTest, UnknownUpgradeNumberOnlySavesTheCash) {
    openShopFor(1);
    auto* shop = game.engine().find("controller")->getComponent<upgrade_car>();
    // Set in memory only, while the store still holds 100000, so finding 1234 there proves that
    // the calls saved it. 4 and -1 lie just outside the upgrades 0 to 3.
    passingData::Cash = 1234;
    shop->upgrade_Clicked(4);
    shop->upgrade_Clicked(-1);
    EXPECT_EQ(stored("cash"), "1234");
    EXPECT_EQ(stored("car1speed"), "<absent>");
    EXPECT_EQ(shop->upgrade_Engine_level, 1);
}

// A stored level is read into the levels the figure can reach: from 1 (the stock figure)
// to one more than the points up to the limit (car 0's speed: 24 to 38, levels 1 to 15).
TEST_F(UpgradeTest, StoredLevelsOutsideTheirRangeAreBroughtIntoIt) {
    struct Case {
        const char* stored;
        const char* price;
        const char* cashAfter;
        const char* levelAfter;
    };
    // The price follows the level after it is brought into range: 0 and -5 become 1, and the huge
    // value becomes 15, asking 15 * 1000 and leaving 85000. The purchase then adds one to the
    // corrected level, hence 2 or 16.
    const Case cases[] = {
        {"0", "$1000", "99000", "2"},
        {"-5", "$1000", "99000", "2"},
        {"2147483647", "$15000", "85000", "16"},
        {"15", "$15000", "85000", "16"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().writeText("car0enginelevel", c.stored);
        // Written again for each case because the purchase before raised it. It stays well below
        // 38, so the button is on sale even at the top level.
        store().writeInt("car0speed", 20);
        openShopFor(0);
        EXPECT_EQ(text("upgrade_Engine"), std::string(c.price) + "\nSpeed + 1");
        click("upgrade_Engine");
        EXPECT_EQ(stored("cash"), c.cashAfter);
        EXPECT_EQ(stored("car0enginelevel"), c.levelAfter);
    }
}

TEST_F(UpgradeTest, UnreadableSavedLevelCountsAsTheFirst) {
    // Text that is not a number falls back to level 1, so the price is the first one and not zero.
    store().writeText("car0enginelevel", "two");
    openShopFor(0);
    EXPECT_EQ(text("upgrade_Engine"), "$1000\nSpeed + 1");
}

}  // namespace
