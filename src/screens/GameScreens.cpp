#include "screens/GameScreens.h"

#include "engine/Engine.h"
#include "screens/HomeScreen.h"
#include "screens/LevelSelectScreen.h"
#include "screens/MenuWidgets.h"
#include "screens/RaceScreen.h"
#include "screens/ScreenSound.h"
#include "screens/UpgradeScreen.h"

namespace {

// A menu screen with the menu music and the buttons' sounds; the garage also carries the
// sound switch, in its header after "+ $1000" (below it the car strip would cover it once
// a dense display grows it to a thumb's size).
engine::ScreenBuilder withMenuSound(void (*build)(engine::Screen&), bool soundSwitch = false) {
    return [build, soundSwitch](engine::Screen& screen) {
        build(screen);
        if (soundSwitch) {
            const float x = garageSoundSwitchX(screen.engine().ui());
            auto& button = MenuWidgets::button(screen, "soundToggle", nullptr, {0, 0}, {x, 22},
                                               {200, 60}, "", 24, MenuWidgets::kQuiet, {0, 0});
            ScreenSound::makeSwitch(button);
        }
        ScreenSound::build(screen, "menu_music");
    };
}

}  // namespace

void registerGameScreens(engine::Engine& engine) {
    // Screens are added here as they are built.
    engine.registerScreen("Home_Screen", withMenuSound(buildHomeScreen, true));
    engine.registerScreen("Level_Select", withMenuSound(buildLevelSelectScreen));
    engine.registerScreen("upgrade_car", withMenuSound(buildUpgradeScreen));
    RaceScreen::registerAll(engine);  // "Level 1" .. "Level 16"
}
