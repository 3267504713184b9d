// The track select: the track roster from the saved progress, what each card shows,
// which cards may be pressed, unlocking with stars or cash, and starting a race.
#include <string>

#include "FrontendTestSupport.h"
#include "frontend/TrackRoster.h"
#include "state/SaveEncoding.h"

namespace {

using fronttest::MenuTest;

// Distance between neighbouring cards. The panel moves left to bring later tracks to the centre,
// so track 2 rests at -660.
constexpr float kCardSpacing = 330.0f;

const engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
const engine::Color kYellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};

class TrackSelectTest : public MenuTest {
  protected:
    // With empty race screens registered, starting a race succeeds and screen() tells which one
    // was asked for.
    void SetUp() override { stubRaceScreens(); }
    // Opens the track select with track `index` on the centre.
    void openOnTrack(int index) {
        // Puts the strip right on the card's resting offset instead of dragging it there. The
        // frame is needed for the controller to pick the nearest card and relabel the race button.
        // Opening comes first, because it builds the panel that is moved.
        open("Level_Select");
        controller().panel->anchoredPosition.x = -kCardSpacing * static_cast<float>(index);
        frames(1);
        ASSERT_EQ(controller().current_level_index, index);
    }
    // Cards are numbered from 1, while tracks and their saved keys count from 0: card 3 shows
    // levels[2] and the "level2..." keys.
    std::string card(const std::string& part, int n) {
        return text("Level_" + part + "_" + std::to_string(n));
    }
    // The runner reports a colour as an array of four numbers, in the order the Color constants
    // above are written.
    engine::Color starColor(int star, int n) {
        const auto c =
            show("Level_Star_" + std::to_string(star) + "_" + std::to_string(n))["color"];
        return {c[0], c[1], c[2], c[3]};
    }
};

TEST_F(TrackSelectTest, FreshInstallHasNoStarsAndOnlyTrackZeroOpen) {
    open("Level_Select");
    frames(1);
    EXPECT_EQ(text("Starstxt"), "0");
    // An ASSERT, because the loop below indexes 16 entries and must not run on a shorter list.
    ASSERT_EQ(controller().levels.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        const levels_record& t = controller().levels[static_cast<std::size_t>(i)];
        const auto& table = TrackRoster::table()[static_cast<std::size_t>(i)];
        EXPECT_EQ(t.unlocked, i == 0);
        EXPECT_EQ(t.best_lap_time, "00:00:00");
        EXPECT_EQ(t.best_track_time, "00:00:00");
        EXPECT_FALSE(t.star1 || t.star2 || t.star3);
        EXPECT_EQ(t.laps, table.laps);
        EXPECT_EQ(t.unlockcost, table.unlockcost);
        EXPECT_EQ(t.time_to_beat_track_s, table.time_to_beat_track_s);
        EXPECT_EQ(t.damage, 200);
    }
    // This target has a single hour digit. It is kept as text and not normalised, so the same
    // string is expected again when the track is raced.
    EXPECT_EQ(controller().levels[7].time_to_beat_track_s, "0:50:00");
}

// What a card shows for a track never finished, with one, two or three stars, finished
// without a star (the first target is still the next), and locked.
TEST_F(TrackSelectTest, CardsShowResultsStarsAndLocks) {
    // Here n is the track index, so save(1, ...) fills card 2. Stars not earned are left out
    // instead of saved as "False", which also shows that a missing key reads as no star.
    auto save = [&](int n, const char* best, bool s1, bool s2, bool s3) {
        store().writeText("level" + std::to_string(n) + "unlocked", "True");
        store().writeText("level" + std::to_string(n) + "best_track_time", best);
        store().writeText("level" + std::to_string(n) + "best_lap_time", "00:12:34");
        if (s1) store().writeText("level" + std::to_string(n) + "star1", "True");
        if (s2) store().writeText("level" + std::to_string(n) + "star2", "True");
        if (s3) store().writeText("level" + std::to_string(n) + "star3", "True");
    };
    save(1, "00:45:10", true, false, false);
    save(2, "00:36:00", true, true, false);
    save(3, "00:02:50", true, true, true);
    save(4, "01:40:00", false, false, false);
    open("Level_Select");
    frames(1);
    struct Case {
        int number;
        const char* title;
        const char* next;
        engine::Color s1, s2, s3;
        bool starsShown;
    };
    // The next star is the first one not yet earned: card 3 has two, so it shows the third target,
    // and card 4 has all three and shows nothing. Card 5 took 01:40:00 against a first target of
    // 01:30:00, so it has a time but no star. Card 6 is locked and leaves its title and target
    // empty.
    const Case cases[] = {
        {1, "Level 1", "Next Star: 01:00:00", kBlack, kBlack, kBlack, true},
        {2, "Level 2", "Next Star: 00:37:00", kYellow, kBlack, kBlack, true},
        {3, "Level 3", "Next Star: 00:32:00", kYellow, kYellow, kBlack, true},
        {4, "Level 4", "", kYellow, kYellow, kYellow, true},
        {5, "Level 5", "Next Star: 01:30:00", kBlack, kBlack, kBlack, true},  // finished, no star
        {6, "", "", kBlack, kBlack, kBlack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const int n = c.number;
        EXPECT_EQ(card("Title", n), c.title);
        EXPECT_EQ(card("Next", n), c.next);
        EXPECT_EQ(active("Level_Star_1_" + std::to_string(n)), c.starsShown);
        EXPECT_EQ(active("Level_Lock_" + std::to_string(n)), !c.starsShown);
        // A locked card hides its stars, so their colours are not checked.
        if (!c.starsShown) continue;
        EXPECT_EQ(starColor(1, n), c.s1);
        EXPECT_EQ(starColor(2, n), c.s2);
        EXPECT_EQ(starColor(3, n), c.s3);
        EXPECT_EQ(card("Unlock", n), "");
    }
    EXPECT_EQ(card("Laps", 1), "Laps: 3");
    EXPECT_EQ(card("Best_Lap", 2), "Fastest Lap: 00:12:34");
    EXPECT_EQ(card("Best_Track", 2), "Fastest Track Time: 00:45:10");
    EXPECT_EQ(card("Laps", 6), "");
    EXPECT_EQ(card("Best_Lap", 6), "");
    EXPECT_EQ(card("Unlock", 6), "Stars to unlock: 2");
    EXPECT_EQ(card("Unlock", 9), "Stars to unlock: 3");
}

// A locked card may be pressed once the track before it is open and the stars suffice.
TEST_F(TrackSelectTest, LockedCardIsPressableWithAnOpenPredecessorAndEnoughStars) {
    store().writeText("level1unlocked", "True");  // track 2 (cost 3) is next
    struct Case {
        int stars;
        bool track2, track3, track1;
    };
    // Three stars are just enough for track 2. Track 3 stays out of reach even with 99, because
    // track 2 before it is still locked. The last column is track 1, which is open and so needs no
    // stars.
    const Case cases[] = {{0, false, false, true},
                          {2, false, false, true},
                          {3, true, false, true},
                          {99, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stars);
        store().writeInt("stars", c.stars);
        // Reopened for each row, since the new star total goes straight into the store and the
        // screen has to read it again.
        open("Level_Select");
        frames(1);
        EXPECT_EQ(pressable("Button_Level_3"), c.track2);
        EXPECT_EQ(pressable("Button_Level_4"), c.track3);  // its predecessor is locked
        EXPECT_EQ(pressable("Button_Level_2"), c.track1);  // open tracks always
    }
    // Track 0 saved as locked never becomes pressable, whatever the stars.
    store().writeText("level0unlocked", "False");
    // Track 0 costs no stars, but it has no track before it to be open, so the total makes no
    // difference.
    store().writeInt("stars", 50);
    open("Level_Select");
    frames(1);
    EXPECT_FALSE(pressable("Button_Level_1"));
    EXPECT_EQ(card("Unlock", 1), "Stars to unlock: 0");
}

// Track 1 costs one star, so 4 become 3, exactly the price of track 2, and the next card turns
// pressable without the screen being reopened.
TEST_F(TrackSelectTest, StarUnlockIsSavedAtOnceAndKept) {
    store().writeInt("stars", 4);
    open("Level_Select");
    frames(1);
    ASSERT_TRUE(pressable("Button_Level_2"));
    click("Button_Level_2");
    EXPECT_EQ(screen(), "Level_Select");  // unlocking does not start a race
    EXPECT_EQ(stored("stars"), "3");
    EXPECT_EQ(stored("level1unlocked"), "True");
    EXPECT_EQ(card("Title", 2), "Level 2");
    EXPECT_TRUE(active("Level_Star_1_2"));
    EXPECT_FALSE(active("Level_Lock_2"));
    EXPECT_EQ(text("Starstxt"), "3");
    EXPECT_TRUE(pressable("Button_Level_3"));  // track 2 costs 3: now within reach
    // Opening the screen again shows that the unlock and the new total come from the saved
    // progress and not just from the old screen's records.
    open("Level_Select");
    frames(1);
    EXPECT_TRUE(controller().levels[1].unlocked);
    EXPECT_EQ(text("Starstxt"), "3");
}

TEST_F(TrackSelectTest, StoredStarTotalsReadIntoTheirRange) {
    struct Case {
        int stored;
        const char* shown;
        const char* afterUpStars;
    };
    // A negative total reads as 0, so adding one gives 1, not -1. At the largest int the total
    // stays put instead of overflowing into a negative number.
    const Case cases[] = {{-2, "0", "1"}, {7, "7", "8"}, {2147483647, "2147483647", "2147483647"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store().writeInt("stars", c.stored);
        open("Level_Select");
        frames(1);
        EXPECT_EQ(text("Starstxt"), c.shown);
        // Called directly, so the result is checked without a frame or a button press in between.
        controller().up_stars();
        EXPECT_EQ(stored("stars"), c.afterUpStars);
    }
}

TEST_F(TrackSelectTest, UpStarsAddsOneAndSavesIt) {
    open("Level_Select");
    frames(1);
    click("up_stars");
    click("up_stars");
    EXPECT_EQ(stored("stars"), "2");
    EXPECT_EQ(text("Starstxt"), "2");
}

TEST_F(TrackSelectTest, RaceButtonReadsRaceForAnOpenTrackAndSellsALockedOne) {
    // Cash is set in the shared state, not in the store. Track 2 costs 3, so 5 leaves the 2
    // expected below.
    passingData::Cash = 5;
    openOnTrack(2);
    EXPECT_EQ(tag("raceButton"), "Buy_Level");
    EXPECT_EQ(text("raceButton"), "Unlock\n$3");
    // Back on an open track the label no longer offers the last locked track's price.
    controller().panel->anchoredPosition.x = 0;
    // The tag and label follow the centred card, and that is worked out in a frame, so each move
    // of the panel needs one before the button is read.
    frames(1);
    EXPECT_EQ(tag("raceButton"), "Start_Race");
    EXPECT_EQ(text("raceButton"), "Race");
    controller().panel->anchoredPosition.x = -2 * kCardSpacing;
    frames(1);
    // The first press on a locked track only buys it. The tag, label and card are read right after
    // the click with no frame run, so the purchase itself must refresh them.
    click("raceButton");
    EXPECT_EQ(screen(), "Level_Select");
    EXPECT_EQ(stored("cash"), "2");
    EXPECT_EQ(stored("level2unlocked"), "True");
    EXPECT_EQ(stored("lastlevelused"), "2");
    EXPECT_EQ(stored("stars"), "<absent>");  // paid in cash, not in stars
    EXPECT_EQ(tag("raceButton"), "Start_Race");
    EXPECT_EQ(text("raceButton"), "Race");
    EXPECT_EQ(card("Title", 3), "Level 3");  // the card shows it open at once
    EXPECT_FALSE(active("Level_Lock_3"));
}

TEST_F(TrackSelectTest, TrackCostingMoreCashThanHeldIsNotSold) {
    // One less than the price of 3. A refused sale must leave no trace, so both keys stay absent
    // and the button keeps offering the track.
    passingData::Cash = 2;
    openOnTrack(2);
    click("raceButton");
    EXPECT_FALSE(controller().levels[2].unlocked);
    EXPECT_EQ(stored("cash"), "<absent>");
    EXPECT_EQ(stored("level2unlocked"), "<absent>");
    EXPECT_EQ(tag("raceButton"), "Buy_Level");
}

TEST_F(TrackSelectTest, RacingHandsTheTrackOverAndLoadsItsScreen) {
    // Opens all 16 tracks, so that the last one can be raced without buying it.
    for (int n = 0; n < 16; ++n)
        store().writeText("level" + std::to_string(n) + "unlocked", "True");
    store().writeText("level15best_lap_time", "00:20:05");
    store().writeText("level15best_track_time", "01:02:03");
    store().writeInt("level15best_drift_score", 4321);
    // Lower case on purpose: it must read as set, just like the "True" the game writes.
    store().writeText("level15star2", "true");
    struct Case {
        int index;
        const char* screenName;
    };
    // The first and last track show that screen names and currentLevel are one above the index: 0
    // gives "Level 1" and 15 gives "Level 16".
    for (const Case& c : {Case{0, "Level 1"}, Case{15, "Level 16"}}) {
        SCOPED_TRACE(c.index);
        openOnTrack(c.index);
        click("raceButton");
        EXPECT_EQ(screen(), c.screenName);
        EXPECT_EQ(passingData::currentLevel, c.index + 1);
    }
    // These values belong to track 15, the last one raced. Its first and third stars were never
    // saved, so they arrive as false.
    EXPECT_EQ(passingData::lapstodo, 3);
    EXPECT_EQ(passingData::best_lap_time, "00:20:05");
    EXPECT_EQ(passingData::best_track_time, "01:02:03");
    EXPECT_EQ(passingData::best_drift_score, 4321);
    EXPECT_FALSE(passingData::currentlevelstar1);
    EXPECT_TRUE(passingData::currentlevelstar2);
    EXPECT_FALSE(passingData::currentlevelstar3);
    EXPECT_EQ(passingData::scoretobeat1, "01:25:00");
    EXPECT_EQ(passingData::scoretobeat2, "01:09:00");
    EXPECT_EQ(passingData::scoretobeat3, "01:00:00");
}

TEST_F(TrackSelectTest, PressingAnOpenCardRacesItEvenOffCentre) {
    store().writeText("level7unlocked", "True");
    // The strip stays on track 0, so a race taken from the centred card would load "Level 1". Card
    // 8 is track 7, and its own record must be handed over.
    openOnTrack(0);
    ASSERT_TRUE(run("click Button_Level_8").is_null());
    EXPECT_EQ(screen(), "Level 8");
    EXPECT_EQ(passingData::currentLevel, 8);
    EXPECT_EQ(passingData::scoretobeat2, "0:50:00");  // as written
}

TEST_F(TrackSelectTest, BackButtonReturnsToTheGarage) {
    open("Level_Select");
    click("backClicked");
    EXPECT_EQ(screen(), "Home_Screen");
}

TEST_F(TrackSelectTest, RaceScreenThatCannotLoadLeavesThePlayerHere) {
    // Takes the place of the empty "Level 1" screen from SetUp with one that fails while it is
    // being built.
    game.engine().registerScreen("Level 1", [](engine::Screen&) {
        throw engine::ScreenLoadError("tracks/level1.json: cannot be read");
    });
    openOnTrack(0);
    click("raceButton");
    // The failed load must not end the game or leave it without a screen. The error text goes to
    // the notices, and the button still offers the race, so the player can try again.
    EXPECT_EQ(screen(), "Level_Select");
    EXPECT_EQ(game.engine().notices().history().back(), "tracks/level1.json: cannot be read");
    EXPECT_EQ(tag("raceButton"), "Start_Race");
}

}  // namespace
