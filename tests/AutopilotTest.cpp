// The autopilot drives the real race screens to the finish with the player's four pedals.

#include <gtest/gtest.h>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "frontend/TrackRoster.h"
#include "race/CarController.h"
#include "state/compareTime.h"

namespace {

Game::Options headless() {
    Game::Options options;
    options.inMemory = true;
    options.echoNotices = false;
    return options;
}

// The first four tracks are sized so the starting car earns their first star.
TEST(Autopilot, TheStartingCarBeatsTheFirstTargetOfTheFirstFourTracks) {
    for (int level = 1; level <= 4; ++level) {
        Game game(headless());
        const auto& track = TrackRoster::table()[std::size_t(level - 1)];
        const AutopilotResult r = driveRace(game.engine(), level, stockCar(0));
        ASSERT_TRUE(r.finished) << "Level " << level << ": " << r.problem;
        EXPECT_EQ(r.laps, track.laps) << "Level " << level;
        EXPECT_TRUE(compareTime::Check_Time_is_Lower(track.time_to_beat_track_b, r.raceTime))
            << "Level " << level << ": " << r.raceTime << " against " << track.time_to_beat_track_b;
        // The race really ended on the screen: the controller stopped and shows the same time.
        CarController* car = CarController::find(game.engine());
        ASSERT_NE(car, nullptr);
        EXPECT_FALSE(car->Game_Playing);
        EXPECT_EQ(car->TotalRaceTime, r.raceTime);
    }
}

TEST(Autopilot, AFastCarFinishesEveryTrack) {
    for (int level = 1; level <= TrackRoster::kCount; ++level) {
        Game game(headless());
        const AutopilotResult r = driveRace(game.engine(), level, maxedCar(7));
        EXPECT_TRUE(r.finished) << "Level " << level << ": " << r.problem;
        EXPECT_EQ(r.laps, TrackRoster::table()[std::size_t(level - 1)].laps) << "Level " << level;
    }
}

TEST(Autopilot, ACarWithNoDriveStopsAtTheLimitUnfinished) {
    Game game(headless());
    ASSERT_TRUE(game.engine().loadScreenNow("Home_Screen"));
    const AutopilotResult r = driveRace(
        game.engine(), 1,
        AutopilotCar{.index = 0, .speed = 0, .handling = 0, .traction = 20, .damage = 40}, 5);
    EXPECT_FALSE(r.finished);
    EXPECT_NE(r.problem.find("not finished"), std::string::npos) << r.problem;
}

// The same race driven twice agrees to the last bit, and agrees with the race recorded
// when the handling was last tuned on purpose. A change that moves the car at all (handling,
// physics set-up, compiler flags that fuse float operations) shows here first; when it is
// meant, take the new value from the message and look at docs/balance.md again.
TEST(Autopilot, ARecordedRaceOnTheFirstTrackIsDrivenTheSameStepByStep) {
#ifdef __EMSCRIPTEN__
    // The web build's maths library is musl's, not glibc's: its last bits differ, so its
    // races drift from the desktop's by a few hundredths over a lap. It is held to its own.
    constexpr unsigned long long kRecorded = 0xf18c9de0ccc8d38a;
#else
    constexpr unsigned long long kRecorded = 0x7c7c84815f76cd9f;
#endif
    unsigned long long first = 0;
    for (int run = 0; run < 2; ++run) {
        Game game(headless());
        const AutopilotResult r = driveRace(game.engine(), 1, stockCar(0));
        ASSERT_TRUE(r.finished) << r.problem;
        if (run == 0)
            first = r.traceHash;
        else
            EXPECT_EQ(r.traceHash, first) << "two runs of one race drove differently";
    }
    EXPECT_EQ(first, kRecorded) << "Level 1 with car 0 now drives as 0x" << std::hex << first;
}

}  // namespace
