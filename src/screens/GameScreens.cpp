#include "screens/GameScreens.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "screens/HomeScreen.h"
#include "screens/LevelSelectScreen.h"
#include "screens/RaceScreen.h"
#include "screens/ScreenSound.h"
#include "screens/SoundPreload.h"
#include "screens/UpgradeScreen.h"

namespace {

// A menu screen with the menu music and the buttons' sounds. All a menu shows comes from
// the saved progress and the hand-over, so it is built again when the window changes size
// or turns (the strip keeps its card).
engine::ScreenBuilder withMenuSound(void (*build)(engine::Screen&)) {
    return [build](engine::Screen& screen) {
        screen.setRelaysOut(true);
        build(screen);
        ScreenSound::build(screen, "menu_music");
    };
}

// The track select leads into a race: the race's sounds are loaded while it idles.
void buildTrackSelect(engine::Screen& screen) {
    buildLevelSelectScreen(screen);
    screen.createObject("soundPreload").addComponent<SoundPreload>(RaceScreen::soundClips());
}

}  // namespace

void registerGameScreens(engine::Engine& engine) {
    // Screens are added here as they are built.
    engine.registerScreen("Home_Screen", withMenuSound(buildHomeScreen));
    engine.registerScreen("Level_Select", withMenuSound(buildTrackSelect));
    engine.registerScreen("upgrade_car", withMenuSound(buildUpgradeScreen));
    RaceScreen::registerAll(engine);  // "Level 1" .. "Level 16"
}
