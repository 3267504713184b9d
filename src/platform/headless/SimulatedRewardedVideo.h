#pragma once

#include <string>

#include "engine/ads/RewardedVideoSource.h"

namespace engine {

class AdvertOverlay;
class SimulatedAdvertSdk;

// The simulated SDK's one rewarded-video source. At most one load is in flight: asking
// again while one is under way joins it. Showing uses up the loaded video.
class SimulatedRewardedVideo : public RewardedVideoSource {
  public:
    explicit SimulatedRewardedVideo(SimulatedAdvertSdk& sdk);
    ~SimulatedRewardedVideo() override;
    SimulatedRewardedVideo(const SimulatedRewardedVideo&) = delete;
    SimulatedRewardedVideo& operator=(const SimulatedRewardedVideo&) = delete;

    void loadAd(const AdRequest& request, const std::string& unitId) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;

    bool playing() const { return playing_; }
    int loadRequests() const { return loadRequests_; }
    const std::string& unitId() const { return unitId_; }

    // From the SDK: the load in flight is over (between frames).
    void loadFinished(const AdLoadError* failure);
    void grantReward();
    void close();

  private:
    void finishPlaying(bool watched);

    SimulatedAdvertSdk& sdk_;
    AdvertOverlay* overlay_ = nullptr;  // on the active screen; null once that screen ends
    std::string unitId_;
    int loadRequests_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
    bool playing_ = false;
    bool rewarded_ = false;  // the playing video's reward has been sent
};

}  // namespace engine
