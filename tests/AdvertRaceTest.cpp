// Adverts on the real race screen: a finished race asks for a banner, and the finish
// panel's rewarded video pays the race's drift cash once more, through the automation
// runner as a player's session would go.

#include <gtest/gtest.h>

#include <string>

#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "platform/headless/AdvertOverlay.h"
#include "platform/headless/SimulatedAdvertSdk.h"
#include "race/CarController.h"
#include "state/SaveEncoding.h"
#include "state/passingData.h"

namespace {

class AdvertRace : public ::testing::Test {
  protected:
    AdvertRace() : game(options()) {
        passingData::resetForTests();
        passingData::car_index = 0;
        passingData::currentcarTopSpeed = 16;
        passingData::currentcarHandling = 20;
        passingData::currentcarTraction = 20;
        passingData::currentcarDamage = 40;
        passingData::currentLevel = 1;
        passingData::lapstodo = 1;
        passingData::Cash = 1000;
        passingData::scoretobeat1 = "01:00:00";
        passingData::scoretobeat2 = "00:42:00";
        passingData::scoretobeat3 = "00:25:00";
        for (const char* other : {"Home_Screen", "upgrade_car", "Level_Select"})
            game.engine().registerScreen(other, [](engine::Screen&) {});
    }
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    nlohmann::json run(const std::string& line) {
        nlohmann::json answer = game.runner().command(line);
        EXPECT_FALSE(answer.is_object() && answer.contains("error"))
            << line << ": " << answer.dump();
        return answer;
    }
    engine::SimulatedAdvertSdk& sdk() { return game.adverts(); }
    CarController& car() { return *CarController::find(game.engine()); }
    bool shown(const std::string& name) { return run("show " + name)["active"] == true; }

    // Loads the first track, runs the countdown out and drives the one lap through its
    // zones, with the given drift score on the clock when the line is crossed.
    void finishRace(float driftTotal) {
        run("load Level 1");
        run("seconds 4.1");
        for (const char* zone :
             {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3", "CheckPoint_4", "finishLine"}) {
            if (std::string(zone) == "finishLine") car().driftTotal = driftTotal;
            const auto at = run(std::string("show ") + zone);
            run("place " + at["x"].dump() + " " + at["y"].dump() + " 0");
            run("frames 2");
        }
        ASSERT_TRUE(shown("finishPanel"));
        ASSERT_FALSE(car().Game_Playing);
    }
    float storedCash() {
        return SaveEncoding::parseFloat(game.store().readText("cash", ""), -1.0f);
    }

    Game game;
};

// The reward pays the drift cash D once more, whether the network sends it or the video
// runs to its end; a second reward in the same race pays nothing.
TEST_F(AdvertRace, RewardedVideoPaysTheDriftCashOnceMore) {
    for (const bool watchToTheEnd : {false, true}) {
        SCOPED_TRACE(watchToTheEnd ? "watched to the end" : "reward sent");
        passingData::Cash = 1000;
        passingData::currentlevelstar1 = passingData::currentlevelstar2 =
            passingData::currentlevelstar3 = false;
        finishRace(1030.0f);  // D = 51.5, to the even 52
        const float afterFinish = 1000.0f + 52.0f + 3 * 1500.0f;
        EXPECT_FLOAT_EQ(passingData::Cash, afterFinish);

        run("advert load");  // the video asked for on creation, and the finish's banner
        EXPECT_EQ(sdk().bannersOnScreen(), 1);
        run("click doubleButton");
        EXPECT_FALSE(shown("doubleButton"));
        EXPECT_TRUE(sdk().videoPlaying());
        const int requests = sdk().videoLoadRequests();
        if (watchToTheEnd)
            run("seconds 6");
        else
            run("advert reward");
        EXPECT_FLOAT_EQ(passingData::Cash, afterFinish + 52.0f);
        EXPECT_FLOAT_EQ(storedCash(), afterFinish + 52.0f);
        EXPECT_GE(sdk().videoLoadRequests(), requests + 1);  // and the next video is asked for

        run("seconds 6");
        run("advert reward");
        run("seconds 1");
        EXPECT_FLOAT_EQ(passingData::Cash, afterFinish + 52.0f);
    }
}

TEST_F(AdvertRace, ClosingTheVideoEarlyPaysNothingAndAsksForANewOne) {
    finishRace(1010.0f);
    const float afterFinish = passingData::Cash;
    run("advert load");
    run("click doubleButton");
    const int requests = sdk().videoLoadRequests();
    run("click advertClose");
    run("seconds 6");
    EXPECT_FALSE(sdk().videoPlaying());
    EXPECT_FALSE(shown(engine::AdvertOverlay::kObjectName));
    EXPECT_EQ(sdk().videoLoadRequests(), requests + 1);
    EXPECT_FLOAT_EQ(passingData::Cash, afterFinish);
}

TEST_F(AdvertRace, DoubleButtonWithNoVideoLoadedHidesItselfAndPaysNothing) {
    finishRace(1010.0f);
    const float afterFinish = passingData::Cash;
    run("click doubleButton");
    EXPECT_FALSE(shown("doubleButton"));
    EXPECT_FALSE(sdk().videoPlaying());
    run("seconds 6");
    EXPECT_FLOAT_EQ(passingData::Cash, afterFinish);
}

// A restarted race has a new advert component; the old one's handlers and banner went with
// the old screen, so the reward is paid once, by the race on screen.
TEST_F(AdvertRace, AfterARestartTheRewardIsPaidOnceByTheNewRace) {
    finishRace(1030.0f);
    run("advert load");
    EXPECT_EQ(sdk().bannersOnScreen(), 1);
    run("click RestartRace");
    EXPECT_EQ(sdk().bannerCount(), 0);
    EXPECT_EQ(sdk().rewardedVideo().handlerCount(), 7u);

    finishRace(1010.0f);  // D = 50.5, to the even 50
    const float afterFinish = passingData::Cash;
    run("advert load");
    run("click doubleButton");
    run("advert reward");
    run("seconds 6");
    EXPECT_FLOAT_EQ(passingData::Cash, afterFinish + 50.0f);
}

TEST_F(AdvertRace, WreckAsksForABannerToo) {
    run("load Level 1");
    run("seconds 4.1");
    run("advert load");
    for (int hit = 0; hit < 100 && car().Game_Playing; ++hit)
        CarController::IncurrDamage(game.engine());
    ASSERT_FALSE(car().Game_Playing);
    EXPECT_EQ(sdk().bannerCount(), 1);
    run("advert load");
    EXPECT_EQ(sdk().bannersOnScreen(), 1);
}

}  // namespace
