#pragma once

#include <string>
#include <vector>

namespace engine {
class Engine;
class Screen;
}  // namespace engine

// The sixteen race screens "Level 1" .. "Level 16", one builder for all: the track of
// tracks/levelN.json, the car, the HUD and touch controls, the panels, the advert object
// and the follow camera.
struct RaceScreen {
    static constexpr int kCount = 16;
    static constexpr const char* kMusic = "race_music";

    // "Level " followed by 1..16.
    static std::string name(int level);
    // "tracks/level" followed by 1..16 and ".json".
    static std::string trackFile(int level);

    // Throws engine::ScreenLoadError (from the track) when the screen cannot be built; the
    // engine then keeps the player where they were and shows the message.
    static void build(engine::Screen& screen, int level);
    static void registerAll(engine::Engine& engine);
    // Every sound clip a race plays: its music and the car's.
    static std::vector<std::string> soundClips();
};
