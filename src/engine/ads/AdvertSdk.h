#pragma once

#include <string>

#include "engine/ads/BannerView.h"
#include "engine/ads/RewardedVideoSource.h"

namespace engine {

// A mobile advertising SDK: banners and the shared rewarded-video source. The game reaches
// it through Engine::adverts(); it may be absent (nullptr) in builds without adverts.
class AdvertSdk {
  public:
    virtual ~AdvertSdk() = default;

    // Tells the SDK which application it serves; safe to call again with the same id.
    virtual void initialize(const std::string& applicationId) = 0;
    virtual RewardedVideoSource& rewardedVideo() = 0;
    // A new banner for that unit, owned by the SDK. It is valid until destroy(), or until
    // the destroy hooks of the screen it was made on have run.
    virtual BannerView* makeBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
};

}  // namespace engine
