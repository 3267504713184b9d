/*
 * Builds a playable game from its options and loads screens into it. The constructor picks a
 * store, files and audio, the caller's where given and its own otherwise, and hands them to the
 * engine as plain pointers; the screens and the runner's commands are added once the engine
 * exists. A race screen loaded directly, through start or the runner, first passes through
 * enterRaceShortcut, which hands over a car if none has been.
 */
#include "app/Game.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "ads/admob.h"
#include "app/AdvertCommand.h"
#include "app/AppIdentity.h"
#include "app/AssetFolder.h"
#include "app/DisplayCommand.h"
#include "app/SaveWatch.h"
#include "engine/store/MemoryStore.h"
#include "frontend/RaceEntry.h"
#include "frontend/TrackRoster.h"
#include "platform/headless/DataFolder.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "platform/headless/HeadlessDisplay.h"
#include "platform/headless/SilentAudio.h"
#include "platform/headless/SimulatedAdvertSdk.h"
#include "platform/headless/SqliteStore.h"
#include "screens/GameScreens.h"
#include "state/passingData.h"

std::filesystem::path Game::defaultAssetDir() {
    return AssetFolder::find().path;
}

// The order follows the dependencies: store, watch, files, audio, settings, adverts, engine,
// screens, runner. A store given by the caller wins over `inMemory`, and store_ then stays null.
Game::Game(Options options) {
    std::vector<std::string> storeNotices;
    if (options.store != nullptr) {
        activeStore_ = options.store;
    } else if (options.inMemory) {
        store_ = std::make_unique<engine::MemoryStore>();
    } else {
        // Saves are made off the frame, so a synced commit never holds one up.
        store_ = engine::SqliteStore::open(
            engine::dataFolder(kAppName, options.dataDir) / kProgressFileName,
            engine::SqliteStore::Options{.writerThread = true});
        // What opening found is said before the first screen, in the order it was found.
        while (auto notice = store_->takeNotice()) storeNotices.push_back(*notice);
    }
    if (store_) activeStore_ = store_.get();
    // The watch has to wrap the store before the services are filled in, so that the engine and
    // store() both get the watched one and no commit through them goes uncounted.
    if (options.watchSaves) {
        saveWatch_ = std::make_unique<SaveWatch>(*activeStore_);
        activeStore_ = saveWatch_.get();
    }
    const auto assets = options.assetDir.empty() ? defaultAssetDir() : options.assetDir;
    engine::FileSystem* files = options.files;
    if (files == nullptr) {
        ownFiles_ = std::make_unique<engine::DirectoryFileSystem>(assets);
        files = ownFiles_.get();
    }
    engine::AudioBackend* audio = options.audio;
    if (audio == nullptr) {
        ownAudio_ = std::make_unique<engine::SilentAudio>();
        audio = ownAudio_.get();
    }
    std::vector<std::string> settingsNotices;
    Settings settings;
    // Given settings win over the file. An in-memory game still reads the file when a data folder
    // is named; without one it keeps the defaults.
    if (options.settings)
        settings = *options.settings;
    else if (!options.inMemory || !options.dataDir.empty())
        settings = Settings::load(
            engine::dataFolder(kAppName, options.dataDir) / Settings::kFileName, settingsNotices);
    admob::useIdentifiers(settings.adverts.identifiers());
    // Having no audio backend from outside is what counts as headless here.
    adverts_ = std::make_unique<engine::SimulatedAdvertSdk>(
        settings.adverts.sdkOptions(options.audio == nullptr));
    engine::Services services;
    services.files = files;
    services.audio = audio;
    services.store = activeStore_;
    services.adverts = adverts_.get();
    engine_ = std::make_unique<engine::Engine>(services);
    // The engine needs the adverts in its services and the adverts need the engine, so they are
    // joined in this second step.
    adverts_->attach(*engine_);
    engine_->notices().setEcho(options.echoNotices);
    engine_->notices().setSource(std::string(kAppName));
    // The notices gathered above wait until echo and source are set, and the store's are posted
    // before the settings'.
    for (auto& n : storeNotices) engine_->notices().post(std::move(n));
    for (auto& n : settingsNotices) engine_->notices().post(std::move(n));
    registerGameScreens(*engine_);
    runner_ = std::make_unique<AutomationRunner>(*engine_);
    runner_->addCommand("advert", "advert load|fail|reward|close",
                        advertCommand(*engine_, *adverts_));
    runner_->addCommand("display", "display WxH@DPI",
                        headlessDisplayCommand(*engine_, ownDisplay_));
    // Holding `this` works because a Game can be neither copied nor moved.
    runner_->setBeforeLoad([this](const std::string& screen) { enterRaceShortcut(screen); });
}

// Defined here because unique_ptr needs the complete types to delete them, and the header only
// declares some of them.
Game::~Game() = default;

void Game::start(const std::string& firstScreen) {
    enterRaceShortcut(firstScreen);
    engine_->loadScreenNow(firstScreen);
}

void Game::enterRaceShortcut(const std::string& screen) {
    // Straight onto a race (--screen "Level 3", a script's load): nobody has handed a car
    // over, so race the last car used on that track, as if the garage and track select
    // had been passed - with the saved cash and stars, which the finish adds to.
    const int level = raceScreenLevel(screen);
    // A top speed of zero stands for no car handed over; a car already chosen is left alone.
    // Tracks count from 0 here, so "Level 3" passes 2.
    if (level > 0 && passingData::currentcarTopSpeed == 0.0f)
        RaceEntry::handOverLastCar(store(), level - 1);
}

// The whole rest of the name must be a number within the roster: "Level 7" gives 7, while "Level
// 7b", "Level " and "Level 0" give 0.
int Game::raceScreenLevel(std::string_view name) {
    constexpr std::string_view prefix = "Level ";
    if (!name.starts_with(prefix)) return 0;
    int level = 0;
    const auto digits = name.substr(prefix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return level >= 1 && level <= TrackRoster::kCount ? level : 0;
}
