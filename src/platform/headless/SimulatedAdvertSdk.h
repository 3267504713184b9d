#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ads/AdvertSdk.h"

namespace engine {

class Engine;
class SimulatedBanner;
class SimulatedRewardedVideo;

// The advert SDK the game ships with here; it needs no network. A load completes after a
// delay of game time (or, when scripted, when a test says so) and succeeds unless told to
// fail. The video plays as a full-screen countdown and a banner shows as a strip, both made
// of UI objects on the active screen, so every platform draws them and touches reach them
// through the UI. Notifications are posted to the engine and arrive between frames.
class SimulatedAdvertSdk : public AdvertSdk {
  public:
    struct Options {
        double loadSeconds = 1.0;   // game time a load takes (at least kMinLoadSeconds)
        bool failLoads = false;     // every load fails, as with no fill
        double videoSeconds = 5.0;  // how long the video plays
        bool scripted = false;      // loads wait for completeLoads() instead of their delay
    };
    // Even a load that fails at once takes this long, so that re-requesting a failed load
    // at once cannot keep the main loop busy.
    static constexpr double kMinLoadSeconds = 0.1;
    static constexpr double kMinVideoSeconds = 0.5;

    explicit SimulatedAdvertSdk(Options options);
    ~SimulatedAdvertSdk() override;
    SimulatedAdvertSdk(const SimulatedAdvertSdk&) = delete;
    SimulatedAdvertSdk& operator=(const SimulatedAdvertSdk&) = delete;

    // Connects the SDK to the engine whose screens show the adverts and whose frames
    // deliver the notifications. Call it once, before anything else.
    void attach(Engine& engine);

    void initialize(const std::string& applicationId) override;
    RewardedVideoSource& rewardedVideo() override;
    BannerView* makeBanner(const std::string& unitId, AdSize size, AdPosition position) override;

    // ---- scripted delivery (the automation runner and tests); the notifications arrive
    // at the start of the next frame.
    // Completes every waiting load (video and banners) as a success or a failure; returns
    // how many were waiting.
    int completeLoads(bool succeed);
    // The network grants the reward of the video; a video still playing then ends with
    // only its closing.
    void grantReward();
    // The video is closed: taken off the screen if it is playing; closing is sent either way.
    void closeVideo();

    // ---- state, for tests and the runner
    const Options& options() const { return options_; }
    const std::string& applicationId() const { return applicationId_; }
    int waitingLoads() const { return static_cast<int>(waiting_.size()); }
    int videoLoadRequests() const;
    bool videoLoaded() const;
    bool videoPlaying() const;
    int bannerCount() const;  // made and not destroyed, on a live screen
    int bannersOnScreen() const;

  private:
    friend class SimulatedBanner;
    friend class SimulatedRewardedVideo;

    struct WaitingLoad {
        double due = 0.0;
        SimulatedBanner* banner = nullptr;  // nullptr: the rewarded video
        std::optional<bool> outcome;        // set by completeLoads
    };

    Engine& engine() const;
    void requestLoad(SimulatedBanner* banner);
    void destroyBanner(SimulatedBanner* banner);
    // Runs `notification` at the start of the next frame.
    void deliver(std::function<void()> notification);
    void scheduleTick();
    void tick();
    void complete(const WaitingLoad& load);
    // Why a load that was not forced to succeed fails, if it does.
    std::optional<AdLoadError> loadFailure(const std::string& unitId) const;

    Options options_;
    Engine* engine_ = nullptr;
    std::string applicationId_;
    std::unique_ptr<SimulatedRewardedVideo> video_;
    std::vector<std::unique_ptr<SimulatedBanner>> banners_;
    std::vector<WaitingLoad> waiting_;
    bool tickPosted_ = false;
    // Posted work checks this, so a task that outlives the SDK does nothing.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
