#include "screens/GameScreens.h"

#include "engine/Engine.h"
#include "screens/HomeScreen.h"
#include "screens/LevelSelectScreen.h"
#include "screens/RaceScreen.h"
#include "screens/UpgradeScreen.h"

void registerGameScreens(engine::Engine& engine) {
    // Screens are added here as they are built.
    engine.registerScreen("Home_Screen", buildHomeScreen);
    engine.registerScreen("Level_Select", buildLevelSelectScreen);
    engine.registerScreen("upgrade_car", buildUpgradeScreen);
    RaceScreen::registerAll(engine);  // "Level 1" .. "Level 16"
}
