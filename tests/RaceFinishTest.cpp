// The finish with its stars and cash, the counting routine, the doubling reward, damage and
// wrecks, sand, and the race's calls when the car or the advert object is missing.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "RaceStage.h"
#include "engine/store/KeyValueStore.h"
#include "engine/store/MemoryStore.h"
#include "platform/headless/SqliteStore.h"

namespace racetest {
namespace {

// Checks what a race's end leaves in three places: the static passingData, the key-value store and
// the labels and images on screen. Many tests set the car's fields by hand and call its finish,
// cash or damage methods directly, while others drive the body into zones so that the triggers do
// the work. passingData outlives each stage, so cases that build their own stage call
// chooseCarAndTrack first. Balances and stars change at once, but the counting label and the crash
// panel need frames to run. The last tests take away the car or the adverts, count store commits
// and reopen a store on disk.
constexpr engine::Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};

class RaceFinish : public ::testing::Test {
  protected:
    // The choice comes before the load because the race takes its settings, such as the damage
    // capacity, from passingData.
    void SetUp() override {
        chooseCarAndTrack();
        ASSERT_TRUE(stage.load());
        stage.startRace();
    }
    CarController& car() { return stage.car(); }
    engine::Bar& bar() { return *stage.object("damageSlider")->getComponent<engine::Bar>(); }
    engine::Color color(const std::string& image) {
        return stage.object(image)->getComponent<engine::Image>()->color;
    }
    // The fallback word tells a key that was never written from one holding a value.
    std::string stored(const std::string& key) {
        return stage.game().store().readText(key, "absent");
    }
    // Finishes without driving any laps. The lap time is fixed, so only the race time and the
    // drift decide the stars and the cash.
    void finishIn(const std::string& time, float drift) {
        car().TotalRaceTime = time;
        car().lapTopScore = "00:12:34";
        car().driftTotal = drift;
        car().FinishRace();
    }

    Stage stage;
};

// The targets are 01:00:00, 00:42:00 and 00:25:00, and a time must be strictly lower to win.
// 00:41:99 beats the first two, so it earns 2; 00:42:00 beats only the first.
TEST_F(RaceFinish, StarsAgainstTheTargets) {
    struct Case {
        const char* time;
        bool held[3];
        int earned;
        bool yellow[3];
    };
    const Case cases[] = {
        {"00:41:99", {false, false, false}, 2, {true, true, false}},
        {"00:42:00", {false, false, false}, 1, {true, false, false}},  // equal to a target: no star
        {"01:00:00", {false, false, false}, 0, {false, false, false}},
        {"01:10:00", {false, false, false}, 0, {false, false, false}},
        {"00:24:00", {true, true, true}, 0, {true, true, true}},  // held stars are not won again
        {"00:24:00", {true, false, false}, 2, {true, true, true}},
    };
    for (const Case& c : cases) {
        chooseCarAndTrack();
        passingData::Stars = 5;
        // A new stage per case also gives a new store, so a star key written by an earlier row
        // cannot spoil a check for "absent".
        Stage one;
        ASSERT_TRUE(one.load());
        passingData::currentlevelstar1 = c.held[0];
        passingData::currentlevelstar2 = c.held[1];
        passingData::currentlevelstar3 = c.held[2];
        one.car().TotalRaceTime = c.time;
        one.car().lapTopScore = "00:13:00";
        one.car().driftTotal = 0;
        one.car().FinishRace();

        EXPECT_EQ(one.text("earnedStars"), "Stars Earned: " + std::to_string(c.earned)) << c.time;
        EXPECT_EQ(passingData::Stars, 5 + c.earned) << c.time;
        EXPECT_EQ(one.game().store().readInt("stars", -1), 5 + c.earned) << c.time;
        std::string summary =
            std::string("Race Completed in: ") + c.time + "\nFastest Lap: 00:13:00\nDrift Score: 0";
        // The bonus line appears only for stars won in this finish: two stars add "Star Bonus:
        // $3000" and lift the cash from 15000 to 18000.
        if (c.earned > 0) summary += "\nStar Bonus: $" + std::to_string(1500 * c.earned);
        EXPECT_EQ(one.text("raceSummary"), summary);
        EXPECT_FLOAT_EQ(passingData::Cash, 15000.0f + 1500.0f * static_cast<float>(c.earned))
            << c.time;
        for (int k = 0; k < 3; ++k) {
            const std::string star = "star" + std::to_string(k + 1);
            EXPECT_EQ(one.object(star)->getComponent<engine::Image>()->color,
                      c.yellow[k] ? kYellow : kBlack)
                << c.time << " " << star;
            // Yellow means held or just won, but only a star just won is written. In the last row
            // star 1 is yellow while its key stays absent, and stars 2 and 3 are stored as "True".
            const bool wonNow = c.yellow[k] && !c.held[k];
            // Store keys count tracks from 0, so the first track's stars are under "level0".
            EXPECT_EQ(one.game().store().readText("level0" + star, "absent"),
                      wonNow ? "True" : "absent")
                << c.time << " " << star;
        }
    }
}

TEST_F(RaceFinish, PanelStopsTheRaceAndAsksForABanner) {
    finishIn("00:50:00", 0);
    EXPECT_FALSE(car().Game_Playing);
    EXPECT_TRUE(stage.shown("finishPanel"));
    // No frame has run since the finish, so the label still shows the old balance, although
    // 00:50:00 has already won a star and its 1500.
    EXPECT_EQ(stage.text("totalCash"), "$15000");
    EXPECT_EQ(stage.text("finstar1Score"), "01:00:00");
    EXPECT_EQ(stage.text("finstar2Score"), "00:42:00");
    EXPECT_EQ(stage.text("finstar3Score"), "00:25:00");
    EXPECT_EQ(stage.adverts()->banners, 1);
}

TEST_F(RaceFinish, DriftCashRoundsHalvesToEven) {
    // Drift is divided by 20 and a half goes to the even dollar: 1030 gives 51.5 and pays 52, 1010
    // gives 50.5 and pays 50, 1070 gives 53.5 and pays 54. 77.5 gives 3.875, an ordinary rounding
    // up to 4.
    for (auto [drift, cash] :
         {std::pair{1030.0f, 52}, {1010.0f, 50}, {1070.0f, 54}, {0.0f, 0}, {77.5f, 4}}) {
        chooseCarAndTrack();
        // With all stars held no star bonus can be paid, so the change in cash is the drift money
        // alone.
        passingData::currentlevelstar1 = passingData::currentlevelstar2 =
            passingData::currentlevelstar3 = true;
        Stage one;
        ASSERT_TRUE(one.load());
        one.car().TotalRaceTime = "01:30:00";
        one.car().driftTotal = drift;
        one.car().FinishRace();
        EXPECT_EQ(one.text("earnedCash"), "Cash Earned: $" + std::to_string(cash)) << drift;
        EXPECT_FLOAT_EQ(passingData::Cash, 15000.0f + static_cast<float>(cash)) << drift;
        EXPECT_EQ(one.game().store().readText("cash", "absent"), std::to_string(15000 + cash))
            << drift;
        // totalscore keeps the unrounded quotient; only the payout is rounded.
        EXPECT_FLOAT_EQ(one.car().totalscore, drift / 20.0f) << drift;
    }
}

TEST_F(RaceFinish, BestTrackTimeFirstAlwaysThenOnlyLower) {
    struct Case {
        const char* best;
        const char* time;
        const char* after;
        bool written;
    };
    // A best of "00:00:00" means none is set yet, so even 09:59:00 replaces it. After that an
    // equal or slower time changes neither the field nor the store.
    const Case cases[] = {{"00:00:00", "09:59:00", "09:59:00", true},
                          {"00:50:00", "00:50:00", "00:50:00", false},
                          {"00:50:00", "00:51:00", "00:50:00", false},
                          {"00:50:00", "00:49:99", "00:49:99", true},
                          {"00:00:00", "", "00:00:00", false}};  // a clock that never ticked
    int level = 1;
    for (const Case& c : cases) {
        // All rows share one store, so each takes a track of its own. The first runs as track 2
        // and is looked up under "level1best_track_time", because keys count from 0.
        passingData::currentLevel = ++level;
        passingData::best_track_time = c.best;
        car().TotalRaceTime = c.time;
        car().check_final_time();
        EXPECT_EQ(passingData::best_track_time, c.after) << c.best << " " << c.time;
        EXPECT_EQ(stored("level" + std::to_string(level - 1) + "best_track_time"),
                  c.written ? c.after : "absent")
            << c.best << " " << c.time;
    }
}

// The label counts from the old cash one step a frame and ends on the total; a tap skips
// to the total only once 50 have been counted. The cash itself is final at once.
TEST_F(RaceFinish, CountingRoutineAndItsTapSkip) {
    // Starting the routine runs its first step at once: that step adds the win to Cash and stores
    // it, and the later steps only move the label.
    car().startRoutine(car().updateTotalCash(1500));
    EXPECT_FLOAT_EQ(passingData::Cash, 16500.0f);
    EXPECT_EQ(stored("cash"), "16500");
    EXPECT_EQ(stage.text("totalCash"), "") << "the first step leaves the label";
    // Uses a pointer id of its own, so this finger can stay down while stage.tap() makes a
    // separate touch.
    auto finger = [&](engine::PointerPhase phase) {
        engine::PointerInput touch;
        touch.id = 901;
        touch.phase = phase;
        stage.engine().input().queue(touch);
    };
    // The first frame shows the old cash with nothing added, so frame index and dollars counted
    // agree: step 0 reads $15000 and step 79 reads $15079.
    for (int step = 0; step < 80; ++step) {
        if (step == 20) stage.tap();                          // 20 counted: too soon
        if (step == 40) finger(engine::PointerPhase::Began);  // held on past 50: not new
        stage.frames(1);
        EXPECT_EQ(stage.text("totalCash"), "$" + std::to_string(15000 + step)) << step;
    }
    stage.tap();  // a second touch while the first is held skips too
    stage.frames(1);
    EXPECT_EQ(stage.text("totalCash"), "$16500");
    finger(engine::PointerPhase::Ended);
    stage.frames(5);
    EXPECT_EQ(stage.text("totalCash"), "$16500") << "the routine has ended";

    // A small amount ends on the total by itself; 0 never touches the label.
    car().startRoutine(car().updateTotalCash(3));
    // Counting 3 dollars shows 16500, then 16501, then goes straight to the total, so 16502 is
    // never displayed.
    const char* expected[] = {"$16500", "$16501", "$16503",
                              "$16503"};  // the last step ends on the total
    for (const char* text : expected) {
        stage.frames(1);
        EXPECT_EQ(stage.text("totalCash"), text);
    }
    // A marker text shows whether the routine writes to the label at all; a rewritten total could
    // not be told from an untouched one.
    stage.object("totalCash")->getComponent<engine::Label>()->setText("untouched");
    car().startRoutine(car().updateTotalCash(0));
    stage.frames(3);
    EXPECT_EQ(stage.text("totalCash"), "untouched");
    EXPECT_FLOAT_EQ(passingData::Cash, 16503.0f);
}

// Winnings land on the dollar at any balance a player can reach, and the labels show
// whole dollars (a float held from $16.7M up loses dollars and reads "1.677722e+07").
TEST_F(RaceFinish, WinningsAddToTheDollarAtLargeBalances) {
    struct Case {
        int64_t before;
        int win;
        const char* after;
    };
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, and 9007199254740993 is
    // 2^53 + 1, the first a double cannot. At 268435456 floats are 32 apart, so a win of 1000
    // would not land exactly.
    const Case cases[] = {
        {16777216, 1, "16777217"},
        {10000000, 2, "10000002"},
        {9007199254740993, 2, "9007199254740995"},
        {268435456, 1000, "268436456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after);
        passingData::Cash = c.before;
        car().startRoutine(car().updateTotalCash(c.win));
        EXPECT_EQ(stored("cash"), c.after);
        // Three frames show 0, 1 and 2 dollars counted. Wins of 1 and 2 have reached their total
        // by then, while the win of 1000 stands at the old balance plus 2.
        stage.frames(3);
        // A short count ends on the total by itself; a long one shows the count so far.
        const std::string shown = c.win <= 2 ? c.after : std::to_string(c.before + 2);
        EXPECT_EQ(stage.text("totalCash"), "$" + shown);
    }
}

TEST_F(RaceFinish, StarTotalStopsAtItsLargestValue) {
    // One below the largest 32-bit int. Three more stars would pass it, so the total has to stop
    // at the limit instead of wrapping to a negative number.
    passingData::Stars = 2147483646;
    finishIn("00:20:00", 0);  // all three stars
    EXPECT_EQ(passingData::Stars, 2147483647);
    EXPECT_EQ(stage.game().store().readInt("stars", -1), 2147483647);
}

// Every kind of press skips a long count, on every platform: a mouse press is no touch,
// and a three-star bonus would count for over a minute.
TEST_F(RaceFinish, AnyPressSkipsTheCashCount) {
    struct Case {
        const char* press;
        void (*make)(engine::Input&);
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    // The last pointer field is what separates the touch from the mouse press.
    const Case cases[] = {
        {"mouse",
         [](engine::Input& in) {
             in.queue({7, engine::PointerPhase::Began, {10, 10}, false});
         }},
        {"touch",
         [](engine::Input& in) {
             in.queue({8, engine::PointerPhase::Began, {10, 10}, true});
         }},
        {"key", [](engine::Input& in) { in.notePress(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        const int64_t before = passingData::Cash;
        // Three stars at 1500 each; at one dollar a frame this would take 4500 frames, or 75
        // seconds at 60 frames a second.
        car().startRoutine(car().updateTotalCash(4500));
        // Sixty frames bring the count to 59, past the 50 that must be counted before a press may
        // skip.
        stage.frames(60);
        ASSERT_EQ(stage.text("totalCash"), "$" + std::to_string(before + 59));
        c.make(stage.engine().input());
        stage.frames(1);
        EXPECT_EQ(stage.text("totalCash"), "$" + std::to_string(before + 4500));
        stage.frames(2);
        EXPECT_EQ(stage.text("totalCash"), "$" + std::to_string(before + 4500))
            << "the count has ended";
        // Both pointers are lifted whichever press was made, so no finger or button is still down
        // when the next case begins.
        for (int id : {7, 8})
            stage.engine().input().queue({id, engine::PointerPhase::Ended, {10, 10}, id == 8});
        stage.frames(1);
    }
}

TEST_F(RaceFinish, DoublingPaysTheDriftCashOnce) {
    // Stars already held keep the bonus out of the sum: a drift of 1030 pays 52, which makes
    // 15052.
    passingData::currentlevelstar1 = passingData::currentlevelstar2 =
        passingData::currentlevelstar3 = true;
    finishIn("00:50:00", 1030.0f);
    ASSERT_FLOAT_EQ(passingData::Cash, 15052.0f);
    // The click asks for the reward advert and hides the button. The money comes from
    // DoublePoints, which the test calls itself in place of a finished advert.
    car().DoublePointsClicked();
    EXPECT_EQ(stage.adverts()->rewardShows, 1);
    EXPECT_FALSE(stage.shown("doubleButton"));
    // Pays the same 52 again, giving 15104. The payout is used up by this, so the next call leaves
    // cash unchanged.
    CarController::DoublePoints(stage.engine());
    EXPECT_FLOAT_EQ(passingData::Cash, 15104.0f);
    EXPECT_EQ(stored("cash"), "15104");
    CarController::DoublePoints(stage.engine());
    EXPECT_FLOAT_EQ(passingData::Cash, 15104.0f) << "a second reward pays nothing";
}

TEST_F(RaceFinish, DamageWrecksWhenTheBarReadsZero) {
    struct Case {
        float capacity;
        int survivedHits;
        float left;
        float lastDamage;
    };
    // A hit costs 2.5. From 40, fifteen hits leave 2.5 and the sixteenth reaches 0; from 41,
    // sixteen leave 1.0 and the next takes Damage to -1.5.
    for (const Case& c : {Case{40, 15, 2.5f, 0.0f}, Case{41, 16, 1.0f, -1.5f}}) {
        chooseCarAndTrack();
        // Set after chooseCarAndTrack, which would put the stock value back, and before the load,
        // where the race picks it up.
        passingData::currentcarDamage = c.capacity;
        Stage one;
        ASSERT_TRUE(one.load());
        one.startRace();
        auto& slider = *one.object("damageSlider")->getComponent<engine::Bar>();
        for (int hit = 0; hit < c.survivedHits; ++hit) {
            one.driveInto("damage_1");
            // The car has to leave the zone between hits, since damage is taken on entering it.
            one.placeAt(kHome);
        }
        EXPECT_FLOAT_EQ(one.car().Damage, c.left) << c.capacity;
        EXPECT_FLOAT_EQ(slider.value(), c.left) << c.capacity;
        EXPECT_TRUE(one.car().Game_Playing) << c.capacity;
        EXPECT_FALSE(one.shown("fire"));

        one.driveInto("damage_1");
        EXPECT_FLOAT_EQ(one.car().Damage, c.lastDamage) << c.capacity;
        // The bar stops at its lower end even when Damage itself has gone below zero.
        EXPECT_EQ(slider.value(), 0.0f) << c.capacity;
        EXPECT_FALSE(one.car().Game_Playing) << c.capacity;
        EXPECT_TRUE(one.shown("fire"));
        auto& fire = *one.object("fire")->getComponent<engine::Animator>();
        EXPECT_TRUE(fire.isPlaying());
        EXPECT_EQ(fire.currentState(), "fire");
        EXPECT_EQ(one.adverts()->banners, 1);
        // The wreck panel follows three seconds later.
        one.frames(179);
        // The wait is 180 frames, three seconds at 60 a second: the panel is still hidden after
        // 179 and appears with one more.
        EXPECT_FALSE(one.shown("crashPanel")) << c.capacity;
        one.frames(1);
        EXPECT_TRUE(one.shown("crashPanel")) << c.capacity;
    }
}

TEST_F(RaceFinish, HitsWhileStoppedWreckNothingAndPitStopDoesNotRestart) {
    car().PauseClicked();
    // Sixteen hits of 2.5 use up all 40, yet nothing burns, because a wreck needs the race to be
    // running when the hit lands.
    for (int hit = 0; hit < 16; ++hit) CarController::IncurrDamage(stage.engine());
    EXPECT_EQ(bar().value(), 0.0f);
    EXPECT_FALSE(stage.shown("fire"));
    car().ResumeClicked();
    CarController::IncurrDamage(stage.engine());  // the bar reads 0 again, now while racing
    EXPECT_TRUE(stage.shown("fire"));
    EXPECT_FALSE(car().Game_Playing);

    // The pit stop refills both the bar and Damage but leaves Game_Playing alone, so a repaired
    // wreck still cannot race.
    stage.driveInto("pitstop");
    EXPECT_EQ(bar().value(), 40.0f);
    EXPECT_EQ(car().Damage, 40.0f);
    EXPECT_FALSE(car().Game_Playing);
}

// A wrecked race stays wrecked: pause and resume in the seconds before the crash panel
// neither drive the car again nor let a finish pay.
TEST_F(RaceFinish, PauseAndResumeAfterAWreckLeaveItWrecked) {
    for (int hit = 0; hit < 16; ++hit) CarController::IncurrDamage(stage.engine());
    ASSERT_TRUE(stage.shown("fire"));
    car().PauseClicked();
    car().ResumeClicked();
    EXPECT_FALSE(car().Game_Playing);
    const std::string time = car().TotalRaceTime;
    // Holding the accelerator makes the check meaningful: a car that was free to drive would gain
    // speed and its clock would move within these ten frames.
    car().accelDown = true;
    stage.frames(10);
    EXPECT_EQ(car().TotalRaceTime, time);
    EXPECT_EQ(stage.body().velocity().length(), 0.0f);
    // The panel still comes after the pause and resume, so neither of them cancels the wait begun
    // by the wreck.
    stage.frames(180);
    EXPECT_TRUE(stage.shown("crashPanel"));

    // Coasting over the line on the last lap pays nothing either.
    car().lapcount = car().lapstodo - 1;
    // All four checkpoints are passed, so the crossing below would complete the final lap if the
    // race were not wrecked.
    for (int i = 1; i <= 4; ++i) car().Checkpoint(i);
    CarController::finish_line(stage.engine());
    EXPECT_FALSE(stage.shown("finishPanel"));
    EXPECT_EQ(passingData::Stars, 0);
    EXPECT_EQ(stored("stars"), "absent");
}

TEST_F(RaceFinish, OnlyTheCarCountsInDamageAndSandZones) {
    // The crate has a body that can set off triggers but is not the car, so the zones must tell
    // visitors apart and not react to just anything.
    engine::RigidBody& crate = *stage.object("crate")->body();
    for (const char* zone : {"damage_1", "sand_1"}) {
        crate.teleport(stage.object(zone)->position(), 0.0f);
        stage.physicsStep();
    }
    EXPECT_EQ(car().Damage, 40.0f);
    EXPECT_FALSE(car().CarInSand);
}

// A plain flag, not a count: leaving either of two overlapping traps clears it.
TEST_F(RaceFinish, SandFlagWithOverlappingZones) {
    struct Move {
        float x;
        bool inSand;
    };
    // At 160 the car is in both traps. Moving to 164 leaves one and clears the flag, going back to
    // 160 enters it again and sets the flag, and moving to 156 leaves the other and clears it once
    // more.
    for (const Move& m : {Move{156, true}, Move{160, true}, Move{164, false}, Move{160, true},
                          Move{156, false}, Move{0, false}}) {
        // An x of 0 in the table stands for the home position and is not used as a coordinate.
        stage.placeAt(m.x == 0 ? kHome : engine::Vec2{m.x, 0.0f});
        EXPECT_EQ(car().CarInSand, m.inSand) << m.x;
    }
}

TEST_F(RaceFinish, ResumeAfterTheFinishRunsTheRaceAgain) {
    finishIn("00:50:00", 0);
    // A finish differs from a wreck here: resuming sets Game_Playing again, and the accelerator
    // moves the car.
    car().ResumeClicked();
    EXPECT_TRUE(car().Game_Playing);
    car().accelDown = true;
    stage.frames(3);
    EXPECT_GT(stage.body().velocity().length(), 0.0f);
}

TEST_F(RaceFinish, ColliderRebuiltFromTheSpriteShapes) {
    car().updateCarCollider();
    ASSERT_NE(car().polyCar, nullptr);
    // polyCar has to point at the collider attached to the car object, as a separate copy would
    // not take part in collisions.
    EXPECT_EQ(car().polyCar, stage.object("Car")->getComponent<engine::PolygonCollider>());
    ASSERT_EQ(car().polyCar->pathCount(), 2);  // car_0's two shapes replace the one box
    EXPECT_EQ(car().polyCar->path(1).size(), 3u);
    // Points keep the order they have in the sprite's shape, so the fourth one can be checked by
    // its index.
    EXPECT_EQ(car().polyCar->path(0)[3], (engine::Vec2{0.3f, 1.0f}));
}

TEST(RaceWithoutItsObjects, NoAdvertObjectLetsTheRaceGoOn) {
    chooseCarAndTrack();
    StageOptions options;
    // Both the doubling button and a wreck ask for adverts, so this one test takes each of those
    // paths with nothing there to answer.
    options.withAdverts = false;
    Stage stage(options);
    ASSERT_TRUE(stage.load());
    stage.startRace();
    stage.car().DoublePointsClicked();
    EXPECT_FALSE(stage.shown("doubleButton"));
    for (int hit = 0; hit < 16; ++hit) CarController::IncurrDamage(stage.engine());
    EXPECT_TRUE(stage.shown("fire"));
    // One frame more than the 180 the crash panel waits for.
    stage.frames(181);
    EXPECT_TRUE(stage.shown("crashPanel"));
    for (int lap = 0; lap < 3; ++lap) stage.lap();  // a wrecked race finishes nothing
    EXPECT_FALSE(stage.shown("finishPanel"));
}

TEST(RaceWithoutItsObjects, NoCarMakesEveryClassLevelCallAndZoneANoOp) {
    chooseCarAndTrack();
    Game::Options o;
    o.inMemory = true;
    o.echoNotices = false;
    Game game(o);
    engine::Engine& engine = game.engine();
    // A small hand-made screen stands in for the race, because the usual stage would create the
    // "Car" object whose absence is being tested.
    engine.registerScreen("Level 1", [](engine::Screen& s) {
        // The zones are all left at the same place and each carries all three trigger scripts, so
        // a single visit runs every script on every zone.
        for (const char* name : {"finishLine", "CheckPoint_1", "pitstop", "damage_1", "sand_1"}) {
            engine::GameObject& z = s.createObject(name);
            z.addComponent<engine::PolygonCollider>(
                std::vector<std::vector<engine::Vec2>>{{{-2, -2}, {2, -2}, {2, 2}, {-2, 2}}}, true);
            z.addComponent<finsh_line>();
            z.addComponent<IncurrDamage>();
            z.addComponent<in_sand>();
        }
        s.createObject("AccelDown").addComponent<AccelDown>();
        engine::GameObject& visitor = s.createObject("visitor");
        visitor.setTag("Car");  // tagged like a car, but there is no "Car" object
        visitor.setPosition({0, 10});
        visitor.addComponent<engine::RigidBody>();
        visitor.addComponent<engine::PolygonCollider>(std::vector<std::vector<engine::Vec2>>{
            {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}});
    });
    ASSERT_TRUE(engine.loadScreenNow("Level 1"));
    // These calls take the engine and look the car up for themselves, so each one has to cope with
    // finding none.
    CarController::DoublePoints(engine);
    CarController::IncurrDamage(engine);
    CarController::InSand(engine, true);
    CarController::finish_line(engine);
    CarController::reset_timer(engine);
    engine.ui().pressObject(*engine.find("AccelDown"), 1);
    engine.ui().releasePointer(1, false);
    // Teleporting in and stepping once gives the zones an entry; moving back to y 10 and stepping
    // again gives them an exit. Both kinds of event must do nothing without a car.
    engine.find("visitor")->body()->teleport({0, 0}, 0);
    engine.frame(engine::Engine::kPhysicsStep);
    engine.find("visitor")->body()->teleport({0, 10}, 0);
    engine.frame(engine::Engine::kPhysicsStep);
    EXPECT_EQ(engine.activeScreenName(), "Level 1");
    EXPECT_FLOAT_EQ(passingData::Cash, 15000.0f);
}

// The last crossing writes every key of the finish in its own frame: one commit holds them
// all, and nothing is left for a later frame.
TEST_F(RaceFinish, AFinishLandsInOneCommit) {
    // A cast to a reference throws if the store is of another kind, so the commit counts below
    // always come from a MemoryStore.
    auto& memory = dynamic_cast<engine::MemoryStore&>(stage.game().store());
    // Two laps done and all four checkpoints passed make the next crossing of the line the last
    // one.
    car().lapcount = 2;
    for (int k = 1; k <= 4; ++k) car().Checkpoint(k);
    // Lets writes left from the loading and the start be committed first, so that they are not
    // counted with the finish.
    stage.frames(5);
    const int before = memory.commitCount();
    stage.driveInto("finishLine");
    EXPECT_EQ(memory.commitCount(), before + 1);
    EXPECT_FALSE(memory.hasUncommittedWrites());
    for (const char* key : {"level0best_track_time", "level0star1", "level0star2", "level0star3",
                            "stars", "cash", "level0best_lap_time"})
        EXPECT_TRUE(memory.find(key).has_value()) << key;
    stage.frames(10);
    EXPECT_EQ(memory.commitCount(), before + 1) << "counting the label up writes nothing more";
}

// Everything one finish writes is in the file after the store is opened again.
TEST(RaceSavedProgress, AFinishSurvivesReopeningTheStore) {
    // Must be a writable array, because mkdtemp replaces the X characters in place with the name
    // it picked.
    char pattern[] = "/tmp/sideways-race-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path dir = pattern;
    chooseCarAndTrack();
    {
        // The inner scope destroys the stage, and with it the game's own hold on the store, before
        // the file is opened a second time.
        StageOptions options;
        options.dataDir = dir;
        Stage stage(options);
        ASSERT_TRUE(stage.load());
        stage.startRace();
        stage.car().driftTotal = 1030.0f;
        for (int lap = 0; lap < 3; ++lap) stage.lap();
        ASSERT_TRUE(stage.shown("finishPanel"));
        stage.frames(1);
    }
    auto store = engine::SqliteStore::open(dir / "progress.db");
    // passingData is static and still holds the finished race's values after the stage is gone, so
    // it can serve as the expected result.
    EXPECT_EQ(store->readText("level0best_track_time", "absent"), passingData::best_track_time);
    EXPECT_NE(passingData::best_track_time, "00:00:00");
    for (const char* star : {"level0star1", "level0star2", "level0star3"})
        EXPECT_EQ(store->readText(star, "absent"), "True") << star;
    EXPECT_EQ(store->readInt("stars", -1), 3);
    EXPECT_EQ(store->readText("cash", "absent"), "19552");  // 15000 + 52 + 3 * 1500
    EXPECT_EQ(store->readText("level0best_lap_time", "absent"), passingData::best_lap_time);
    // The best drift score is stored as driven, not as the 52 dollars it paid.
    EXPECT_EQ(store->readInt("level0best_drift_score", -1), 1030);
    // Closes the database before its folder is deleted.
    store.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace racetest
