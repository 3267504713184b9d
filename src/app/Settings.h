#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdvertIdentifiers.h"
#include "platform/headless/SimulatedAdvertSdk.h"

// The game's settings: settings.json in the data folder, next to the saved progress. Every
// entry may be left out. An entry that is not usable keeps its default and the reason is
// reported; the file itself is only ever read.
//
//     { "adverts": { "applicationId": "...", "bannerUnitId": "...",
//                    "rewardedVideoUnitId": "...", "loadSeconds": 1.0,
//                    "failLoads": false, "videoSeconds": 5.0, "scripted": false } }
struct Settings {
    static constexpr std::string_view kFileName = "settings.json";

    struct Adverts {
        // The advert network's identifiers for the game's account: placeholders until the
        // game has an account.
        std::string applicationId = "sideways-placeholder-app";
        std::string bannerUnitId = "sideways-placeholder-banner";
        std::string rewardedVideoUnitId = "sideways-placeholder-rewarded-video";
        // The simulated network: how long a load takes, whether every load fails, how long
        // the video plays, and whether loads wait for the automation runner's `advert`
        // command (unset: they do in headless runs).
        double loadSeconds = 1.0;
        bool failLoads = false;
        double videoSeconds = 5.0;
        std::optional<bool> scripted;

        AdvertIdentifiers identifiers() const;
        engine::SimulatedAdvertSdk::Options sdkOptions(bool headless) const;
    };
    Adverts adverts;

    // Reads settings from JSON text; `origin` names it in the messages added to `problems`.
    static Settings parse(std::string_view text, const std::string& origin,
                          std::vector<std::string>& problems);
    // Reads the file; a missing file gives the defaults and no problem.
    static Settings load(const std::filesystem::path& file, std::vector<std::string>& problems);
};
