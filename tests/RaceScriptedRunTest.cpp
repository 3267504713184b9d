// Three laps of the real "Level 1" driven through the automation runner: the car is put
// into each zone in turn, as a replay would, and the results panel and the saved keys are
// read back the way a bug report or the autopilot reads them.

#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "state/passingData.h"

namespace {

class RaceScriptedRun : public ::testing::Test {
  protected:
    RaceScriptedRun() : game_(options()) {
        passingData::resetForTests();
        passingData::currentcarTopSpeed = 16;
        passingData::currentcarHandling = 20;
        passingData::currentcarTraction = 20;
        passingData::currentcarDamage = 40;
        passingData::Cash = 15000;
        passingData::lapstodo = 3;
        passingData::scoretobeat1 = "01:00:00";
        passingData::scoretobeat2 = "00:42:00";
        passingData::scoretobeat3 = "00:25:00";
    }
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    nlohmann::json run(const std::string& line) {
        nlohmann::json answer = game_.runner().command(line);
        EXPECT_FALSE(answer.is_object() && answer.contains("error"))
            << line << ": " << answer.dump();
        return answer;
    }
    // Puts the car at rest in the middle of a zone and lets the physics notice it.
    void visit(const std::string& zone) {
        nlohmann::json where = run("show " + zone);
        ASSERT_FALSE(where.contains("absent")) << zone;
        run("place " + where["x"].dump() + " " + where["y"].dump() + " 0");
        run("frames 3");
    }
    nlohmann::json field(const std::string& name) { return run("car")["fields"][name]; }

    Game game_;
};

TEST_F(RaceScriptedRun, ThreeLapsFinishAndSave) {
    ASSERT_EQ(run("load Level 1")["screen"], "Level 1");
    EXPECT_EQ(run("show laps")["text"], "Lap 0/3");
    run("seconds 4.1");
    ASSERT_TRUE(field("Game_Playing").get<bool>());

    for (int lap = 1; lap <= 3; ++lap) {
        for (const char* zone :
             {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"})
            visit(zone);
        EXPECT_EQ(field("lapcount"), lap);
    }

    EXPECT_FALSE(field("Game_Playing").get<bool>());
    EXPECT_TRUE(run("show finishPanel")["active"].get<bool>());
    EXPECT_EQ(run("show laps")["text"], "Lap 3/3");
    const std::string time = run("get level0best_track_time")["value"];
    EXPECT_EQ(time.substr(0, 3), "00:") << time;
    EXPECT_EQ(run("show raceSummary")["text"],
              "Race Completed in: " + time +
                  "\nFastest Lap: " + run("get level0best_lap_time")["value"].get<std::string>() +
                  "\nDrift Score: 0\nStar Bonus: $4500");
    EXPECT_EQ(run("show earnedStars")["text"], "Stars Earned: 3");
    EXPECT_EQ(run("show earnedCash")["text"],
              "Cash Earned: $4500");  // no drift; three stars' bonus
    for (const char* star : {"level0star1", "level0star2", "level0star3"})
        EXPECT_EQ(run(std::string("get ") + star)["value"], "True");
    EXPECT_EQ(run("get stars")["value"], 3);
    EXPECT_EQ(run("get cash")["value"], "19500");
    // The counting routine walks the label up from the old cash and ends on the total.
    run("frames 60");
    const std::string counting = run("show totalCash")["text"];
    ASSERT_EQ(counting.substr(0, 1), "$");
    EXPECT_GT(std::stoi(counting.substr(1)), 15050);
    EXPECT_LT(std::stoi(counting.substr(1)), 15100);
    run("tap");
    run("frames 1");
    EXPECT_EQ(run("show totalCash")["text"], "$19500");
}

}  // namespace
