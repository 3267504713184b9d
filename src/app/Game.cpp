#include "app/Game.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "ads/admob.h"
#include "app/AdvertCommand.h"
#include "engine/ads/SimulatedAdvertSdk.h"
#include "engine/store/DataFolder.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "platform/headless/DirectoryFileSystem.h"
#include "platform/headless/SilentAudio.h"
#include "frontend/CarRoster.h"
#include "frontend/Car_Select.h"
#include "frontend/TrackRoster.h"
#include "screens/GameScreens.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/passingData.h"

std::filesystem::path Game::defaultAssetDir() {
    if (const char* env = std::getenv("SIDEWAYS_ASSETS"); env != nullptr && *env != '\0') return env;
    return SIDEWAYS_ASSET_DIR;
}

Game::Game(Options options) {
    std::vector<std::string> storeNotices;
    if (options.store != nullptr) {
        activeStore_ = options.store;
    } else if (options.inMemory) {
        store_ = std::make_unique<engine::MemoryStore>();
    } else {
        // Saves are made off the frame, so a synced commit never holds one up.
        store_ = engine::SqliteStore::open(engine::dataFolder(options.dataDir) / engine::kProgressFileName,
                                           engine::SqliteStore::Options{.writerThread = true});
        // What opening found is said before the first screen, in the order it was found.
        while (auto notice = store_->takeNotice()) storeNotices.push_back(*notice);
    }
    if (store_) activeStore_ = store_.get();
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
    if (options.settings)
        settings = *options.settings;
    else if (!options.inMemory || !options.dataDir.empty())
        settings = Settings::load(engine::dataFolder(options.dataDir) / Settings::kFileName, settingsNotices);
    admob::useIdentifiers(settings.adverts.identifiers());
    adverts_ = std::make_unique<engine::SimulatedAdvertSdk>(settings.adverts.sdkOptions(options.audio == nullptr));
    engine::Services services;
    services.files = files;
    services.audio = audio;
    services.store = activeStore_;
    services.adverts = adverts_.get();
    engine_ = std::make_unique<engine::Engine>(services);
    adverts_->attach(*engine_);
    engine_->notices().setEcho(options.echoNotices);
    for (auto& n : storeNotices) engine_->notices().post(std::move(n));
    for (auto& n : settingsNotices) engine_->notices().post(std::move(n));
    registerGameScreens(*engine_);
    runner_ = std::make_unique<AutomationRunner>(*engine_);
    runner_->addCommand("advert", advertCommand(*engine_, *adverts_));
}

Game::~Game() = default;

void Game::start(const std::string& firstScreen) {
    // Straight onto a race (--screen "Level 3"): nobody has handed a car over, so race the
    // last car used on that track, as if the garage and track select had been passed.
    const int level = raceScreenLevel(firstScreen);
    if (level > 0 && passingData::currentcarTopSpeed == 0.0f) {
        engine::KeyValueStore& saved = *store_;
        const auto cars = CarRoster::load(saved);
        const auto tracks = TrackRoster::load(saved);
        const int car = std::clamp(SaveEncoding::parseDecimal(saved.readText(ProgressKeys::lastCarUsed(), "0"), 0), 0,
                                   CarRoster::kCount - 1);
        Car_Select::copyCar(cars[static_cast<std::size_t>(car)], car);
        Car_Select::copyTrack(tracks[static_cast<std::size_t>(level - 1)], level - 1);
    }
    engine_->loadScreenNow(firstScreen);
}

int Game::raceScreenLevel(std::string_view name) {
    constexpr std::string_view prefix = "Level ";
    if (!name.starts_with(prefix)) return 0;
    int level = 0;
    const auto digits = name.substr(prefix.size());
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    if (error != std::errc() || end != digits.data() + digits.size()) return 0;
    return level >= 1 && level <= TrackRoster::kCount ? level : 0;
}
