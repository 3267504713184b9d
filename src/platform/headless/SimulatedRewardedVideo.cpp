/*
 * Takes one video through loading, playing and closing. The SDK's queue ends a load through
 * loadFinished(), which raises its event directly; events of playing are posted through deliver().
 * The overlay belongs to its screen and is reused for later videos until onGone clears the
 * pointer.
 */
#include "platform/headless/SimulatedRewardedVideo.h"

#include "engine/Engine.h"
#include "platform/headless/AdvertOverlay.h"
#include "platform/headless/SimulatedAdvertSdk.h"

namespace engine {

SimulatedRewardedVideo::SimulatedRewardedVideo(SimulatedAdvertSdk& sdk) : sdk_(sdk) {}

SimulatedRewardedVideo::~SimulatedRewardedVideo() {
    if (overlay_ != nullptr) {
        overlay_->onFinished = nullptr;
        overlay_->onGone = nullptr;
    }
}

void SimulatedRewardedVideo::loadAd(const AdRequest& /*request*/, const std::string& unitId) {
    ++loadRequests_;
    // Replaced even when joining a load, so the load under way is judged by the latest unit.
    unitId_ = unitId;
    if (loading_) return;  // joins the load under way
    loading_ = true;
    sdk_.requestLoad(nullptr);
}

void SimulatedRewardedVideo::loadFinished(const AdLoadError* failure) {
    // Cleared before the events, so a handler can ask for the next load at once.
    loading_ = false;
    if (failure == nullptr) {
        loaded_ = true;
        onAdLoaded.raise();
    } else {
        onAdFailedToLoad.raise(*failure);
    }
}

void SimulatedRewardedVideo::show() {
    if (!loaded_ || playing_) return;
    Screen* screen = sdk_.engine().activeScreen();
    // Returns before loaded_ is cleared: without a screen the video is kept for a later show().
    if (screen == nullptr) return;
    loaded_ = false;
    playing_ = true;
    rewarded_ = false;
    if (overlay_ == nullptr) {
        overlay_ = &AdvertOverlay::build(*screen);
        overlay_->onFinished = [this](bool watched) { finishPlaying(watched); };
        overlay_->onGone = [this] { overlay_ = nullptr; };
    }
    overlay_->play(sdk_.options().videoSeconds);
    sdk_.deliver([this] { onAdOpening.raise(); });
    sdk_.deliver([this] { onAdStarted.raise(); });
}

void SimulatedRewardedVideo::finishPlaying(bool watched) {
    playing_ = false;
    // A reward granted during play has set rewarded_, so watching to the end then sends only the
    // closing.
    if (watched && !rewarded_) grantReward();
    sdk_.deliver([this] { onAdClosed.raise(); });
}

void SimulatedRewardedVideo::grantReward() {
    if (playing_) rewarded_ = true;
    sdk_.deliver([this] { onAdRewarded.raise(AdReward{"reward", 1.0}); });
}

void SimulatedRewardedVideo::close() {
    if (playing_) {
        playing_ = false;
        if (overlay_ != nullptr) overlay_->stop();
    }
    sdk_.deliver([this] { onAdClosed.raise(); });
}

}  // namespace engine
