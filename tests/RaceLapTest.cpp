// Race and lap clocks, the checkpoint chain, lap counting and the saved lap records.

#include <gtest/gtest.h>

#include <string>

#include "RaceStage.h"
#include "engine/store/KeyValueStore.h"

namespace racetest {
namespace {

class RaceLaps : public ::testing::Test {
  protected:
    void SetUp() override {
        chooseCarAndTrack();
        ASSERT_TRUE(stage.load());
    }
    CarController& car() { return stage.car(); }
    std::string stored(const std::string& key) {
        return stage.game().store().readText(key, "absent");
    }
    int storedInt(const std::string& key) { return stage.game().store().readInt(key, -1); }

    Stage stage;
};

// The clocks hold real time and show its whole hundredths: a second that ends inside a
// frame carries into the next, and a long frame carries all of its seconds.
TEST_F(RaceLaps, ClockTicks) {
    struct Case {
        double before;
        float step;
        const char* shown;
        float mAfter, sAfter, hAfter;
    };
    const Case cases[] = {
        {0.995, 0.02f, "00:01:01", 0, 1, 1},      {59.99, 0.02f, "01:00:01", 1, 0, 1},
        {0, 1.5f, "00:01:50", 0, 1, 50},          {599.99, 0.05f, "10:00:04", 10, 0, 4},
        {5999.99, 0.02f, "100:00:01", 100, 0, 1}, {7.099, 0.0f, "00:07:09", 0, 7, 9},
        {0.005, 0.0f, "00:00:00", 0, 0, 0},
    };
    for (const Case& c : cases) {
        car().raceElapsed = car().lapElapsed = c.before;
        car().Timer(c.step);
        EXPECT_EQ(car().TotalRaceTime, c.shown);
        EXPECT_EQ(stage.text("timerText"), std::string("Lap Time: ") + c.shown);
        EXPECT_EQ(car().minutes, c.mAfter) << c.shown;
        EXPECT_EQ(car().seconds, c.sAfter) << c.shown;
        EXPECT_FLOAT_EQ(car().milliseconds, c.hAfter) << c.shown;
        EXPECT_FLOAT_EQ(car().lapmilliseconds, c.hAfter) << c.shown;
    }
}

// Star targets mean the same time on every screen: 130 s of frames reads 02:10:00 at any
// frame rate (a float sum of hundredths read 02:07:88 at 60 fps).
TEST_F(RaceLaps, ClockShowsRealTimeAtEveryFrameRate) {
    for (int fps : {30, 50, 60, 90, 120, 144, 240}) {
        SCOPED_TRACE(fps);
        car().raceElapsed = car().lapElapsed = 0;
        const float step = 1.0f / static_cast<float>(fps);
        for (int frame = 0; frame < 130 * fps - 1; ++frame) car().Timer(step);
        EXPECT_EQ(car().TotalRaceTime.substr(0, 6), "02:09:");
        car().Timer(step);
        EXPECT_EQ(car().TotalRaceTime, "02:10:00");
        EXPECT_EQ(stage.text("timerText"), "Lap Time: 02:10:00");
    }
}

TEST_F(RaceLaps, DriftLabelRoundsHalvesToEven) {
    for (auto [total, shown] : {std::pair{12.5f, "Drift Score: 12"},
                                {13.5f, "Drift Score: 14"},
                                {0.4f, "Drift Score: 0"}}) {
        car().driftTotal = total;
        car().Timer(0.02f);
        EXPECT_EQ(stage.text("driftText"), shown);
    }
}

TEST_F(RaceLaps, ClocksRunOnlyWhileTheRaceRuns) {
    stage.startRace();
    stage.frames(60 * 61 - 1);  // with the frame that ended the countdown: 61 s of 1/60 s frames
    EXPECT_EQ(car().TotalRaceTime, "01:01:00");
    car().PauseClicked();
    const std::string frozen = car().TotalRaceTime;
    stage.frames(120);
    EXPECT_EQ(car().TotalRaceTime, frozen);
    car().ResumeClicked();
    stage.frames(1);
    EXPECT_NE(car().TotalRaceTime, frozen);
}

// Each chain is run from a fresh lap; the crossing that follows counts only after a
// complete chain.
TEST_F(RaceLaps, CheckpointChainOrders) {
    struct Case {
        std::vector<int> passed;
        bool completed;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, true},          {{1, 2, 4}, false},
        {{1, 2, 4, 3, 4}, true},       {{1, 2, 3, 2, 4}, false},
        {{1, 2, 3, 1, 2, 3, 4}, true}, {{2, 3, 4}, false},
        {{1, 2, 3, 4, 1}, false},      {{1, 2, 3, 4, 0, 5}, true},
        {{1, 3, 2, 4}, false},
    };
    for (const Case& c : cases) {
        car().lapcount = 0;
        CarController::reset_timer(stage.engine());
        for (int k : c.passed) car().Checkpoint(k);
        EXPECT_EQ(car().CheckpointsCompleted, c.completed) << ::testing::PrintToString(c.passed);
        CarController::finish_line(stage.engine());
        EXPECT_EQ(car().lapcount, c.completed ? 1 : 0) << ::testing::PrintToString(c.passed);
        EXPECT_FALSE(car().Checkpoint1 && c.completed) << "a counted lap clears the chain";
    }
}

TEST_F(RaceLaps, ThreeLapsThroughTheZonesFinishTheRace) {
    stage.startRace();
    EXPECT_EQ(stage.text("laps"), "Lap 0/3");
    stage.driveInto("finishLine");  // behind the line at the start: no lap, none to take back
    EXPECT_EQ(car().lapcount, 0);
    for (int lap = 1; lap <= 3; ++lap) {
        stage.frames(60);
        stage.lap();
        EXPECT_EQ(car().lapcount, lap);
        // The lap clock restarted at the crossing; the frames of the crossing and of the
        // move home have ticked it since, 2 hundredths each.
        EXPECT_EQ(car().lapminutes + car().lapseconds, 0.0f) << lap;
        EXPECT_FLOAT_EQ(car().lapmilliseconds, lap < 3 ? 4.0f : 0.0f)
            << lap;  // the finish stops it
    }
    EXPECT_EQ(stage.text("laps"), "Lap 3/3");
    EXPECT_FALSE(car().Game_Playing);
    EXPECT_TRUE(stage.shown("finishPanel"));
    EXPECT_EQ(car().driftTotal, 0.0f);
    EXPECT_FALSE(car().Checkpoint1 || car().CheckpointsCompleted);

    // The finish cleared the chain: a crossing after it still takes a lap back.
    stage.driveInto("finishLine");
    EXPECT_EQ(car().lapcount, 2);
}

TEST_F(RaceLaps, ReversingOverTheLineTakesTheLapBack) {
    stage.startRace();
    stage.lap();
    ASSERT_EQ(car().lapcount, 1);
    stage.placeAt(kHome);
    stage.driveInto("finishLine");
    EXPECT_EQ(car().lapcount, 0);
    stage.placeAt(kHome);
    stage.driveInto("finishLine");
    EXPECT_EQ(car().lapcount, 0) << "never below zero";
    stage.lap();
    EXPECT_EQ(car().lapcount, 1);
}

TEST_F(RaceLaps, ZonesReactToAnyColliderAndWhilePaused) {
    car().PauseClicked();
    engine::RigidBody& crate = *stage.object("crate")->body();
    crate.teleport(stage.object("CheckPoint_1")->position(), 0.0f);
    stage.physicsStep();
    EXPECT_TRUE(car().Checkpoint1) << "the crate set the checkpoint off";
    // A counted lap while paused runs the whole lap step.
    car().lapcount = 2;
    for (int k = 1; k <= 4; ++k) car().Checkpoint(k);
    stage.driveInto("finishLine");
    EXPECT_EQ(car().lapcount, 3);
    EXPECT_TRUE(stage.shown("finishPanel"));
}

TEST_F(RaceLaps, PitStopRepairsAndLeavesTheChain) {
    stage.startRace();
    car().Checkpoint(1);
    car().Checkpoint(2);
    CarController::IncurrDamage(stage.engine());
    CarController::IncurrDamage(stage.engine());
    stage.driveInto("pitstop");
    EXPECT_EQ(car().Damage, 40.0f);
    EXPECT_EQ(stage.object("damageSlider")->getComponent<engine::Bar>()->value(), 40.0f);
    EXPECT_TRUE(car().Checkpoint1 && car().Checkpoint2);
    EXPECT_FALSE(car().Checkpoint3);
}

TEST_F(RaceLaps, BestLapOfTheRace) {
    struct Case {
        const char* best;
        const char *m, *s, *h;
        const char* after;
    };
    const Case cases[] = {
        {"00:00:00", "00", "41", "99", "00:41:99"},  // the first lap is the best whatever it is
        {"00:41:99", "00", "41", "99", "00:41:99"},  // equal: unchanged
        {"00:41:99", "00", "42", "00", "00:41:99"},
        {"00:41:99", "00", "41", "50", "00:41:50"},
        {"01:00:00", "00", "59", "99", "00:59:99"},
        {"00:30:00", "", "", "", "00:30:00"},  // the lap clock never ticked: no time to keep
    };
    for (const Case& c : cases) {
        car().lapTopScore = c.best;
        car().lapminutesS = c.m;
        car().lapsecondsS = c.s;
        car().lapmillisecondsS = c.h;
        car().check_lap_time();
        EXPECT_EQ(car().lapTopScore, c.after)
            << c.best << " vs " << c.m << ":" << c.s << ":" << c.h;
    }
}

TEST_F(RaceLaps, RecordsAreSavedOnlyWhenTheLapBeatsTheTrack) {
    struct Case {
        const char* savedLap;
        int savedDrift;
        const char* raceBest;
        float driftTotal;
        const char* lapAfter;  // the stored key; "absent" when not written
        int driftAfter;        // the stored key; -1 when not written
    };
    const Case cases[] = {
        {"00:00:00", 0, "00:50:00", 130.5f, "00:50:00", 130},   // first lap of the track
        {"00:00:00", 500, "00:50:00", 130.5f, "00:50:00", -1},  // lap saved, drift below the best
        {"00:45:00", 0, "00:45:00", 999.0f, "absent", -1},      // equal lap: nothing saved
        {"00:45:00", 0, "00:46:00", 999.0f, "absent", -1},      // record drift, slower lap
        {"00:45:00", 0, "00:44:99", 2.5f, "00:44:99", 2},       // 2.5 stores 2
        {"00:45:00", 0, "00:44:99", 3.5f, "00:44:99", 4},       // 3.5 stores 4
        {"00:45:00", 0, "00:00:00", 999.0f, "absent", -1},      // no lap time yet: no record
        {"00:00:00", 0, "00:00:00", 999.0f, "absent", -1},
    };
    int level = 1;
    for (const Case& c : cases) {
        passingData::currentLevel = ++level;  // a fresh track each case: keys level1 upwards
        passingData::best_lap_time = c.savedLap;
        passingData::best_drift_score = c.savedDrift;
        car().driftTopScore = static_cast<float>(c.savedDrift);
        car().lapTopScore = c.raceBest;
        car().driftTotal = c.driftTotal;
        car().Check_Top_Scores();
        const int track = level - 1;
        const std::string label = std::string(c.savedLap) + " / " + c.raceBest;
        EXPECT_EQ(stored("level" + std::to_string(track) + "best_lap_time"), c.lapAfter) << label;
        EXPECT_EQ(storedInt("level" + std::to_string(track) + "best_drift_score"), c.driftAfter)
            << label;
        if (c.driftAfter >= 0) {
            EXPECT_EQ(passingData::best_drift_score, c.driftAfter) << label;
            EXPECT_EQ(stage.text("driftTopScoreText"),
                      "Best Drift Score: " + std::to_string(c.driftAfter));
        }
        if (std::string(c.lapAfter) != "absent") {
            EXPECT_EQ(passingData::best_lap_time, c.lapAfter) << label;
        }
    }
}

// A lap counted before the clock's first tick has no time: the saved best stays.
TEST_F(RaceLaps, ALapBeforeTheFirstTickKeepsTheSavedBestLap) {
    passingData::best_lap_time = "00:20:05";
    stage.game().store().writeText("level0best_lap_time", "00:20:05");
    for (int i = 1; i <= 4; ++i) car().Checkpoint(i);
    CarController::finish_line(stage.engine());
    ASSERT_EQ(car().lapcount, 1);
    EXPECT_EQ(passingData::best_lap_time, "00:20:05");
    EXPECT_EQ(stored("level0best_lap_time"), "00:20:05");
}

TEST_F(RaceLaps, TwoDigitTrackNumbersInTheKeys) {
    passingData::currentLevel = 11;
    car().lapTopScore = "00:40:00";
    car().driftTotal = 12.0f;
    car().Check_Top_Scores();
    EXPECT_EQ(stored("level10best_lap_time"), "00:40:00");
    EXPECT_EQ(storedInt("level10best_drift_score"), 12);
}

TEST_F(RaceLaps, NewBestDriftScoreLightsItsLabelForASecond) {
    stage.startRace();
    auto& label = *stage.object("driftTopScoreText")->getComponent<engine::Label>();
    const engine::Color own = label.color;
    car().driftTotal = 300.0f;
    stage.lap();  // the first lap of the track saves the drift score
    EXPECT_EQ(label.color, (engine::Color{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f}));
    stage.frames(60);
    EXPECT_EQ(label.color, own);
}

// The last lap runs the record test twice on the same lap: the second finds an equal time.
TEST_F(RaceLaps, LastLapSavesItsRecordOnce) {
    passingData::lapstodo = 1;
    Stage one;
    ASSERT_TRUE(one.load());
    one.startRace();
    one.frames(90);
    one.car().driftTotal = 40.0f;
    one.lap();
    const std::string best = one.car().lapTopScore;
    EXPECT_EQ(best.substr(0, 6), "00:01:") << best;
    EXPECT_EQ(one.game().store().readText("level0best_lap_time", "absent"), best);
    EXPECT_EQ(passingData::best_drift_score, 40);
}

}  // namespace
}  // namespace racetest
