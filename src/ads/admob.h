#pragma once

#include <string>

#include "ads/AdvertIdentifiers.h"
#include "engine/Component.h"
#include "engine/ads/AdvertEvent.h"
#include "race/AdvertHooks.h"

namespace engine {
class BannerView;
class RewardedVideoSource;
struct AdLoadError;
struct AdReward;
}  // namespace engine

// The game's wrapper of the advert SDK, on every race screen's object "adObject": the
// banner requested when a race ends, and the rewarded video of the finish panel, whose
// reward pays the race's drift cash again. With no SDK in the engine it does nothing.
class admob : public engine::Component, public RaceAdverts {
  public:
    // The identifiers every admob uses from now on (the game sets them from its settings
    // at start).
    static void useIdentifiers(AdvertIdentifiers identifiers);
    static const AdvertIdentifiers& identifiers();

    // Initialises the SDK, takes the shared video source, attaches the seven handlers and
    // asks for a video.
    void onCreate() override;
    // Detaches the handlers and destroys this screen's banner, if any.
    void onDestroy() override;

    void requestBanner() override;
    void ShowRewardAd() override;
    void ShowBannerdAd();
    void HideBannerdAd();

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const engine::AdLoadError& error);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const engine::AdReward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

  private:
    void requestReward();
    void detachHandlers();

    std::string appID;
    engine::BannerView* bannerAD = nullptr;
    engine::RewardedVideoSource* rewardAD = nullptr;

    // What attaching each handler gave, for detaching it again (0: not attached).
    struct HandlerIds {
        int loaded = 0, failed = 0, opening = 0, started = 0, rewarded = 0, closed = 0, left = 0;
    };
    HandlerIds handlers_;
};
