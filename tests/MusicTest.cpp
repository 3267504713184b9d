// Music and interface sounds as the game plays them: the menu and race loops on the object
// "music", the race's music ducking under the countdown and the results and holding with
// the pause, the remembered sound switch, and the press, purchase and refusal sounds.

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/Game.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/media/SoundSource.h"
#include "engine/store/KeyValueStore.h"
#include "platform/headless/SilentAudio.h"
#include "race/CarController.h"
#include "screens/MusicPlayer.h"
#include "screens/RaceScreen.h"
#include "screens/SoundPreload.h"
#include "screens/UiSounds.h"
#include "state/ProgressKeys.h"
#include "state/passingData.h"

namespace {

class Music : public ::testing::Test {
  protected:
    Music() : game_(options()) { passingData::resetForTests(); }
    static Game::Options options() {
        Game::Options o;
        o.inMemory = true;
        o.echoNotices = false;
        return o;
    }
    engine::Engine& engine() { return game_.engine(); }
    nlohmann::json run(const std::string& line) { return game_.runner().command(line); }
    void race(int level) {
        handOverRace(level, stockCar(0));
        ASSERT_TRUE(engine().loadScreenNow(RaceScreen::name(level)));
    }
    const char* lastUiSound() {
        return engine().activeScreen()->findAny("uiSounds")->getComponent<UiSounds>()->last();
    }

    Game game_;
};

// Entering a race reads no sound file: the track select loads the race's clips, one a frame,
// once it has been up a little while; and those are all the clips a race plays.
TEST_F(Music, TheTrackSelectLoadsTheRaceSoundsWhileItIdles) {
    const auto* audio = dynamic_cast<const engine::SilentAudio*>(&engine().audio());
    ASSERT_NE(audio, nullptr);
    ASSERT_TRUE(engine().loadScreenNow("Level_Select"));
    const std::vector<std::string> clips = RaceScreen::soundClips();
    run("frames 20");
    for (const std::string& clip : clips) EXPECT_FALSE(audio->loaded(clip)) << clip << " too soon";
    run("frames " + std::to_string(static_cast<int>(SoundPreload::kAfter * 60) + 1 +
                                   static_cast<int>(clips.size())));
    for (const std::string& clip : clips) EXPECT_TRUE(audio->loaded(clip)) << clip;

    race(1);
    int sources = 0;
    for (const auto& object : engine().activeScreen()->objects())
        for (const auto& component : object->components()) {
            const auto* source = dynamic_cast<const engine::SoundSource*>(component.get());
            if (source == nullptr) continue;
            ++sources;
            EXPECT_NE(std::find(clips.begin(), clips.end(), source->clip()), clips.end())
                << source->clip() << " is played by a race but not loaded ahead";
        }
    EXPECT_EQ(sources, static_cast<int>(clips.size()));
}

TEST_F(Music, EachMenuPlaysTheMenuLoop) {
    for (const char* screen : {"Home_Screen", "Level_Select", "upgrade_car"}) {
        ASSERT_TRUE(engine().loadScreenNow(screen));
        const auto music = run("show music");
        EXPECT_EQ(music["clip"], "menu_music") << screen;
        EXPECT_EQ(music["playing"], true) << screen;
    }
}

TEST_F(Music, TheMenuMusicGoesOnFromMenuToMenuAndEndsWithTheRace) {
    auto voice = [this] {
        return engine()
            .activeScreen()
            ->findAny("music")
            ->getComponent<engine::SoundSource>()
            ->voice();
    };
    ASSERT_TRUE(engine().loadScreenNow("Home_Screen"));
    const int menu = voice();
    ASSERT_GE(menu, 0);
    ASSERT_TRUE(engine().loadScreenNow("Level_Select"));
    EXPECT_EQ(voice(), menu) << "started again";
    EXPECT_TRUE(engine().audio().isPlaying(menu));
    race(1);
    EXPECT_FALSE(engine().audio().isPlaying(menu)) << "the menu music under the race's";
    const int racing = voice();
    ASSERT_TRUE(engine().loadScreenNow("Home_Screen"));
    EXPECT_FALSE(engine().audio().isPlaying(racing)) << "the race's music after the race";
    EXPECT_NE(voice(), menu);
    EXPECT_EQ(run("show music")["playing"], true);
}

TEST_F(Music, TheRaceLoopDucksUnderTheCountdownAndTheResultsAndHoldsWithThePause) {
    race(1);
    auto music = run("show music");
    EXPECT_EQ(music["clip"], "race_music");
    EXPECT_EQ(music["playing"], true);
    EXPECT_FLOAT_EQ(music["volume"].get<float>(), MusicPlayer::kDuckedVolume)
        << "under the countdown";
    run("seconds 4.2");
    EXPECT_FLOAT_EQ(run("show music")["volume"].get<float>(), MusicPlayer::kVolume)
        << "the race runs";

    run("click PauseClicked");
    music = run("show music");
    EXPECT_EQ(music["paused"], true);
    EXPECT_EQ(music["playing"], true) << "held, not stopped";
    run("click ResumeClicked");
    EXPECT_EQ(run("show music")["paused"], false);

    CarController& c = *CarController::find(engine());
    c.TotalRaceTime = "00:50:00";
    c.lapTopScore = "00:16:00";
    c.FinishRace();
    run("frames 1");
    EXPECT_FLOAT_EQ(run("show music")["volume"].get<float>(), MusicPlayer::kDuckedVolume)
        << "under the results";
}

TEST_F(Music, TheSoundSwitchSilencesEverythingAndIsRemembered) {
    ASSERT_TRUE(engine().loadScreenNow("Home_Screen"));
    EXPECT_EQ(run("show soundToggle")["text"], "Sound: On");
    EXPECT_FLOAT_EQ(engine().audio().masterVolume(), 1.0f);
    run("click soundToggle");
    EXPECT_EQ(run("show soundToggle")["text"], "Sound: Off");
    EXPECT_FLOAT_EQ(engine().audio().masterVolume(), 0.0f);
    EXPECT_EQ(game_.store().readInt(ProgressKeys::soundOn(), -1), 0);
    // The music goes on, silently, so the game behaves the same.
    EXPECT_EQ(run("show music")["playing"], true);

    // A race starts silent, and its pause card turns the sound back on.
    race(2);
    EXPECT_FLOAT_EQ(engine().audio().masterVolume(), 0.0f);
    run("seconds 4.2");
    run("click PauseClicked");
    EXPECT_EQ(run("show soundToggle")["text"], "Sound: Off");
    run("click soundToggle");
    EXPECT_EQ(run("show soundToggle")["text"], "Sound: On");
    EXPECT_FLOAT_EQ(engine().audio().masterVolume(), 1.0f);
    EXPECT_EQ(game_.store().readInt(ProgressKeys::soundOn(), -1), 1);
}

TEST_F(Music, APressClicksAPurchaseChimesAndARefusalBuzzes) {
    ASSERT_TRUE(engine().loadScreenNow("Home_Screen"));
    run("frames 2");
    // A fresh garage centres a locked car: its race button buys it.
    ASSERT_EQ(run("show raceButton")["tag"], "Buy_Car");
    passingData::Cash = 0;
    run("click raceButton");
    EXPECT_STREQ(lastUiSound(), "refusal");
    passingData::Cash = 1.0e6f;
    run("click raceButton");
    EXPECT_STREQ(lastUiSound(), "purchase");
    run("click Settings_Clicked");  // the cash button adds cash: only the press
    EXPECT_STREQ(lastUiSound(), "click");
}

}  // namespace
