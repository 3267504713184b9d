#pragma once

#include <string>

// The three identifiers the advert network issues for the game's account. They come from
// the game's settings; nothing in the game's code holds their values.
struct AdvertIdentifiers {
    std::string application;
    std::string bannerUnit;
    std::string rewardedVideoUnit;
};
