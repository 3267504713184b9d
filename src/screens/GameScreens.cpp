#include "screens/GameScreens.h"

#include "engine/Engine.h"

void registerGameScreens(engine::Engine& /*engine*/) {
    // Screens are added here as they are built.
}
