/*
 * Keeps a rewarded video loaded and one screen's banner available, and pays out the reward.
 * Creation attaches handlers to the shared video source and asks for a first video; after that the
 * handlers for failure, reward and closing each call requestReward again. ShowRewardAd needs a
 * loaded video and ShowBannerdAd a requested banner; otherwise they do nothing. Destruction has to
 * undo the attaching, since the source is shared and not owned here.
 */
#include "ads/admob.h"

#include "engine/Engine.h"
#include "engine/ads/AdvertSdk.h"
#include "race/CarController.h"

namespace {

// A function-local static is built at its first use, so the identifiers can be set or read at any
// point of start-up. Until useIdentifiers runs they are empty.
AdvertIdentifiers& configured() {
    static AdvertIdentifiers ids;
    return ids;
}

}  // namespace

void admob::useIdentifiers(AdvertIdentifiers identifiers) {
    configured() = std::move(identifiers);
}

const AdvertIdentifiers& admob::identifiers() {
    return configured();
}

void admob::onCreate() {
    engine::AdvertSdk* sdk = engine().adverts();
    // rewardAD stays null here, and the methods that use it later test for that.
    if (sdk == nullptr) return;
    appID = identifiers().application;
    sdk->initialize(appID);
    rewardAD = &sdk->rewardedVideo();
    handlers_.loaded = rewardAD->onAdLoaded.attach([this] { HandleRewardBasedVideoLoaded(); });
    handlers_.failed = rewardAD->onAdFailedToLoad.attach(
        [this](const engine::AdLoadError& e) { HandleRewardBasedVideoFailedToLoad(e); });
    handlers_.opening = rewardAD->onAdOpening.attach([this] { HandleRewardBasedVideoOpened(); });
    handlers_.started = rewardAD->onAdStarted.attach([this] { HandleRewardBasedVideoStarted(); });
    handlers_.rewarded = rewardAD->onAdRewarded.attach(
        [this](const engine::AdReward& r) { HandleRewardBasedVideoRewarded(r); });
    handlers_.closed = rewardAD->onAdClosed.attach([this] { HandleRewardBasedVideoClosed(); });
    handlers_.left = rewardAD->onAdLeavingApplication.attach(
        [this] { HandleRewardBasedVideoLeftApplication(); });
    requestReward();
}

void admob::onDestroy() {
    // The attached lambdas capture `this`, so they have to go before the component does.
    detachHandlers();
    if (bannerAD != nullptr) {
        bannerAD->destroy();
        bannerAD = nullptr;
    }
}

void admob::detachHandlers() {
    if (rewardAD == nullptr) return;
    rewardAD->onAdLoaded.detach(handlers_.loaded);
    rewardAD->onAdFailedToLoad.detach(handlers_.failed);
    rewardAD->onAdOpening.detach(handlers_.opening);
    rewardAD->onAdStarted.detach(handlers_.started);
    rewardAD->onAdRewarded.detach(handlers_.rewarded);
    rewardAD->onAdClosed.detach(handlers_.closed);
    rewardAD->onAdLeavingApplication.detach(handlers_.left);
    handlers_ = {};
}

void admob::requestBanner() {
    engine::AdvertSdk* sdk = engine().adverts();
    if (sdk == nullptr) return;
    // An earlier banner of this screen stays as it is.
    bannerAD = sdk->makeBanner(identifiers().bannerUnit, engine::AdSize::SmartBanner,
                               engine::AdPosition::Bottom);
    bannerAD->loadAd(engine::AdRequest{});
}

void admob::ShowRewardAd() {
    if (rewardAD != nullptr && rewardAD->isLoaded()) rewardAD->show();
}

void admob::ShowBannerdAd() {
    if (bannerAD != nullptr) bannerAD->show();
}

// The view is destroyed rather than hidden, so showing a banner again takes a new requestBanner
// first.
void admob::HideBannerdAd() {
    if (bannerAD == nullptr) return;
    bannerAD->destroy();
    bannerAD = nullptr;
}

void admob::requestReward() {
    if (rewardAD != nullptr) rewardAD->loadAd(engine::AdRequest{}, identifiers().rewardedVideoUnit);
}

void admob::HandleRewardBasedVideoLoaded() {}

void admob::HandleRewardBasedVideoFailedToLoad(const engine::AdLoadError& /*error*/) {
    requestReward();
}

void admob::HandleRewardBasedVideoOpened() {}

void admob::HandleRewardBasedVideoStarted() {}

void admob::HandleRewardBasedVideoRewarded(const engine::AdReward& /*reward*/) {
    requestReward();
    // The SDK's reward object is ignored: DoublePoints alone settles what is paid.
    CarController::DoublePoints(engine());
}

void admob::HandleRewardBasedVideoClosed() {
    requestReward();
}

void admob::HandleRewardBasedVideoLeftApplication() {}
