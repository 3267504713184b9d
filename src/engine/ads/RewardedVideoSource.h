#pragma once

#include <string>

#include "engine/ads/AdRequest.h"
#include "engine/ads/AdvertEvent.h"

namespace engine {

// Why a load failed, as the network reports it.
struct AdLoadError {
    int code = 0;
    std::string message;
};

// What watching a video to the end grants, as the network describes it.
struct AdReward {
    std::string type;
    double amount = 0.0;
};

// The one rewarded-video source of the run, shared by every screen. Its notifications are
// delivered on the main thread between frames, never from inside one of the calls below.
class RewardedVideoSource {
  public:
    virtual ~RewardedVideoSource() = default;

    // Asks for a video of that unit; `onAdLoaded` or `onAdFailedToLoad` answers later.
    virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    // Plays the loaded video full screen; does nothing when none is loaded.
    virtual void show() = 0;

    AdvertEvent<> onAdLoaded;
    AdvertEvent<AdLoadError> onAdFailedToLoad;
    AdvertEvent<> onAdOpening;
    AdvertEvent<> onAdStarted;
    AdvertEvent<AdReward> onAdRewarded;
    AdvertEvent<> onAdClosed;
    AdvertEvent<> onAdLeavingApplication;

    // Handlers attached over all seven notifications.
    std::size_t handlerCount() const {
        return onAdLoaded.handlerCount() + onAdFailedToLoad.handlerCount() +
               onAdOpening.handlerCount() + onAdStarted.handlerCount() +
               onAdRewarded.handlerCount() + onAdClosed.handlerCount() +
               onAdLeavingApplication.handlerCount();
    }
};

}  // namespace engine
