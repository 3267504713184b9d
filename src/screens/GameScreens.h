#pragma once

namespace engine {
class Engine;
}

// Registers every screen of the game with its builder.
void registerGameScreens(engine::Engine& engine);
