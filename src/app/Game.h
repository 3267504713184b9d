#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/AutomationRunner.h"
#include "app/Settings.h"
#include "engine/Engine.h"

namespace engine {
class HeadlessDisplay;
class KeyValueStore;
class SimulatedAdvertSdk;
}  // namespace engine
class SaveWatch;

// The whole game wired together: store, platform services, engine, screens and the
// automation runner. Tests make one with an in-memory store; the executable with the
// SQLite store in the player's data folder.
class Game {
  public:
    struct Options {
        // Where progress.db lives; empty with `inMemory` false: the player's data folder.
        std::filesystem::path dataDir;
        bool inMemory = false;
        // A store owned by the caller, used as it is (tests that watch every commit); null:
        // the in-memory or SQLite store above.
        engine::KeyValueStore* store = nullptr;
        // Asset root; empty: AssetFolder::find()'s ($SIDEWAYS_ASSETS, the build's or the installed
        // one).
        std::filesystem::path assetDir;
        // Platform services provided from outside (the SDL window); null: headless ones.
        engine::AudioBackend* audio = nullptr;
        engine::FileSystem* files = nullptr;
        bool echoNotices = true;
        // Settings to use as they are; null: settings.json in the data folder (the
        // defaults for an in-memory store with no data folder given).
        std::optional<Settings> settings;
        // Watch the store's commits (the frame log tells the frames that saved).
        bool watchSaves = false;
    };

    explicit Game(Options options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::Engine& engine() { return *engine_; }
    AutomationRunner& runner() { return *runner_; }
    engine::KeyValueStore& store() { return *activeStore_; }
    engine::SimulatedAdvertSdk& adverts() { return *adverts_; }
    // The watch over the store's commits, or null when not asked for.
    const SaveWatch* saveWatch() const { return saveWatch_.get(); }
    // Loads the game's first screen, as the game does at start.
    void start(const std::string& firstScreen = kFirstScreen);

    static constexpr const char* kFirstScreen = "Home_Screen";
    static std::filesystem::path defaultAssetDir();
    // 1..16 for a race screen's name ("Level 7" -> 7), else 0.
    static int raceScreenLevel(std::string_view name);

  private:
    // Fills the hand-over record for a race screen loaded without the menus.
    void enterRaceShortcut(const std::string& screen);

    std::unique_ptr<engine::KeyValueStore> store_;
    engine::KeyValueStore* activeStore_ = nullptr;
    std::unique_ptr<SaveWatch> saveWatch_;
    std::unique_ptr<engine::FileSystem> ownFiles_;
    std::unique_ptr<engine::AudioBackend> ownAudio_;
    std::unique_ptr<engine::SimulatedAdvertSdk> adverts_;  // outlives the engine's screens
    // The display the runner's `display` made where the game had none; outlives the engine.
    std::unique_ptr<engine::HeadlessDisplay> ownDisplay_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<AutomationRunner> runner_;
};
