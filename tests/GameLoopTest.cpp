// The whole game loop as a player plays it, scripted through the automation runner on a
// fresh install: buy car 0, choose track 1, race it to the finish, return to the garage,
// upgrade the speed, and see the next race take the new figure. Every saved key the loop
// touches is checked for its kind and encoding.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "app/Game.h"
#include "state/TimeString.h"
#include "state/passingData.h"

namespace {

using nlohmann::json;

class GameLoopTest : public ::testing::Test {
  protected:
    GameLoopTest() : game(options()) { passingData::resetForTests(); }
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    json run(const std::string& command) {
        json answer = game.runner().command(command);
        EXPECT_FALSE(answer.contains("error")) << command << ": " << answer.dump();
        return answer;
    }
    std::string screen() { return run("screen")["screen"]; }
    json entry(const std::string& key) { return run("get " + key); }
    json field(const std::string& name) { return run("car")["fields"][name]; }

    // Drives one lap the quick way: the car is put on each checkpoint in order, then on
    // the finish line, with a few frames on each for the zones to report.
    void lap() {
        for (const char* zone :
             {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
            const json at = run(std::string("show ") + zone);
            ASSERT_TRUE(at.value("active", false)) << zone;
            run("place " + std::to_string(at["x"].get<float>()) + " " +
                std::to_string(at["y"].get<float>()) + " 0");
            run("frames 3");
        }
        run("place 0 0 0");  // off the line again
        run("frames 3");
    }
    // The countdown; the handling model then applies the car's figures every step.
    void countdown() {
        run("seconds 5");
        ASSERT_EQ(field("Game_Playing"), true);
    }
    void raceToTheFinish() {
        const int laps = field("lapstodo");
        for (int i = 0; i < laps; ++i) lap();
        ASSERT_TRUE(run("show finishPanel")["active"].get<bool>());
        run("seconds 10");  // the winnings count up
    }

    Game game;
};

TEST_F(GameLoopTest, FreshInstallToRaceToUpgradeToTheNextRace) {
    game.start();
    ASSERT_EQ(screen(), Game::kFirstScreen);
    run("frames 1");
    EXPECT_EQ(run("show cash")["text"], "Cash: $15000");
    EXPECT_EQ(run("show raceButton")["text"], "Unlock\n$12000");

    // Buy car 0 and take it to the track select.
    run("click raceButton");
    EXPECT_EQ(entry("cash"), (json{{"key", "cash"}, {"kind", "text"}, {"value", "3000"}}));
    EXPECT_EQ(run("show raceButton")["text"], "Level Select");
    run("click raceButton");
    ASSERT_EQ(screen(), "Level_Select");
    EXPECT_EQ(passingData::currentcarTopSpeed, 24.0f);

    // Race track 1.
    run("frames 1");
    EXPECT_EQ(run("show raceButton")["text"], "Race");
    EXPECT_EQ(run("show Starstxt")["text"], "0");
    run("click raceButton");
    ASSERT_EQ(screen(), "Level 1");
    countdown();
    EXPECT_EQ(field("speedForce"), 12.0);  // half the speed figure
    raceToTheFinish();
    EXPECT_EQ(passingData::Stars, 3);  // a race this quick beats all three targets

    // Back in the garage: the winnings are there, and the car is upgraded.
    run("click CarSelectScreen");
    ASSERT_EQ(screen(), "Home_Screen");
    run("frames 1");
    EXPECT_EQ(run("show cash")["text"], "Cash: $7500");  // 3000 + three new stars at 1500
    run("click upgradeButton");
    ASSERT_EQ(screen(), "upgrade_car");
    run("frames 1");
    EXPECT_EQ(run("show upgrade_Engine")["text"], "$1000\nSpeed + 1");
    run("click upgrade_Engine");
    EXPECT_EQ(run("show speedBar")["value"], 25.0);
    EXPECT_EQ(run("show upgrade_Engine")["text"], "$2000\nSpeed + 1");
    run("click backClicked");
    ASSERT_EQ(screen(), "Home_Screen");
    run("frames 1");
    EXPECT_EQ(run("show speedBar")["value"], 25.0);
    EXPECT_EQ(run("show cash")["text"], "Cash: $6500");

    // The next race runs with the new figure, and the track shows its results.
    run("click raceButton");
    ASSERT_EQ(screen(), "Level_Select");
    run("frames 1");
    EXPECT_EQ(run("show Starstxt")["text"], "3");
    EXPECT_EQ(run("show Level_Next_1")["text"], "");
    EXPECT_TRUE(run("show Button_Level_2")["pressable"].get<bool>());  // 3 stars buy track 2
    run("click raceButton");
    ASSERT_EQ(screen(), "Level 1");
    countdown();
    EXPECT_EQ(field("speedForce"), 12.5);
    EXPECT_TRUE(passingData::currentlevelstar3);

    // Every key the loop wrote, with its kind and encoding; nothing else was written.
    auto text = [&](const std::string& key) {
        const json j = entry(key);
        EXPECT_EQ(j.value("kind", ""), "text") << key;
        return j.value("value", std::string("<absent>"));
    };
    auto integer = [&](const std::string& key) {
        const json j = entry(key);
        EXPECT_EQ(j.value("kind", ""), "int") << key;
        return j.value("value", -1);
    };
    auto absent = [&](const std::string& key) { return entry(key).value("absent", false); };
    EXPECT_EQ(text("cash"), "6500");
    EXPECT_EQ(text("car0unlocked"), "True");
    EXPECT_EQ(text("lastcarused"), "0");
    EXPECT_EQ(integer("stars"), 3);
    for (const char* star : {"level0star1", "level0star2", "level0star3"})
        EXPECT_EQ(text(star), "True");
    EXPECT_TRUE(TimeString::parse(text("level0best_track_time")));
    EXPECT_NE(text("level0best_track_time"), TimeString::kNoTime);
    EXPECT_TRUE(TimeString::parse(text("level0best_lap_time")));
    EXPECT_EQ(text("car0enginelevel"), "2");
    EXPECT_EQ(integer("car0speed"), 25);
    for (const char* untouched :
         {"car0acceleration", "car0traction", "car0damage", "car0handlinglevel", "car1unlocked",
          "lastcarselectposition", "lastlevelused", "level1unlocked", "check", "check1", "check2",
          "count"})
        EXPECT_TRUE(absent(untouched)) << untouched;
}

}  // namespace
