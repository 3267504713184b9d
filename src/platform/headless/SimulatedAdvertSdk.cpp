/*
 * Plays the part of an advert network with a queue of waiting loads, the banners it owns and one
 * rewarded video. A request joins waiting_, a tick posted to the engine picks out the loads that
 * are over, and complete() tells the banner or the video. Without scripting, ticks repeat while
 * loads wait; with it, only completeLoads() starts one. attach() must come before anything that
 * needs the engine's clock, screen or task queue.
 */
#include "platform/headless/SimulatedAdvertSdk.h"

#include <algorithm>
#include <cassert>

#include "engine/Engine.h"
#include "platform/headless/SimulatedBanner.h"
#include "platform/headless/SimulatedRewardedVideo.h"

namespace engine {

namespace {

// Codes as the usual advert networks number them.
constexpr int kInvalidRequest = 1;
constexpr int kNoFill = 3;

}  // namespace

SimulatedAdvertSdk::SimulatedAdvertSdk(Options options)
    : options_(options), video_(std::make_unique<SimulatedRewardedVideo>(*this)) {
    options_.loadSeconds = std::max(options_.loadSeconds, kMinLoadSeconds);
    options_.videoSeconds = std::max(options_.videoSeconds, kMinVideoSeconds);
}

// The flag falls first, so tasks still posted do nothing. Freeing the banners then detaches them
// from their strips, which belong to the screens.
SimulatedAdvertSdk::~SimulatedAdvertSdk() {
    *alive_ = false;
    waiting_.clear();
    banners_.clear();
}

void SimulatedAdvertSdk::attach(Engine& engine) {
    engine_ = &engine;
}

Engine& SimulatedAdvertSdk::engine() const {
    assert(engine_ != nullptr && "SimulatedAdvertSdk::attach() comes first");
    return *engine_;
}

// Until a non-empty id is given here, loads whose outcome is not forced fail in loadFailure().
void SimulatedAdvertSdk::initialize(const std::string& applicationId) {
    applicationId_ = applicationId;
}

RewardedVideoSource& SimulatedAdvertSdk::rewardedVideo() {
    return *video_;
}

BannerView* SimulatedAdvertSdk::makeBanner(const std::string& unitId, AdSize size,
                                           AdPosition position) {
    // Banners whose screen has ended can no longer be reached by anyone: free them now.
    std::erase_if(banners_, [this](const std::unique_ptr<SimulatedBanner>& b) {
        if (!b->screenEnded()) return false;
        // Loads hold plain pointers, so they go with their banner. One left behind could match a
        // new banner made at the same address and complete it by mistake.
        std::erase_if(waiting_, [&](const WaitingLoad& w) { return w.banner == b.get(); });
        return true;
    });
    // The SDK keeps ownership: the pointer returned lasts until destroy(), or until a later
    // makeBanner() finds its screen ended. A banner made with no active screen counts as ended
    // from the start.
    banners_.push_back(
        std::make_unique<SimulatedBanner>(*this, engine().activeScreen(), unitId, size, position));
    return banners_.back().get();
}

void SimulatedAdvertSdk::destroyBanner(SimulatedBanner* banner) {
    std::erase_if(waiting_, [banner](const WaitingLoad& w) { return w.banner == banner; });
    std::erase_if(banners_, [banner](const std::unique_ptr<SimulatedBanner>& b) {
        return b.get() == banner;
    });
}

void SimulatedAdvertSdk::requestLoad(SimulatedBanner* banner) {
    WaitingLoad load;
    load.due = engine().time() + options_.loadSeconds;
    load.banner = banner;
    waiting_.push_back(load);
    if (!options_.scripted) scheduleTick();
}

// Only marks the loads; the next tick delivers them. A second call before that tick overrides the
// first, and a load requested in between keeps no outcome.
int SimulatedAdvertSdk::completeLoads(bool succeed) {
    for (WaitingLoad& w : waiting_) w.outcome = succeed;
    if (!waiting_.empty()) scheduleTick();
    return static_cast<int>(waiting_.size());
}

void SimulatedAdvertSdk::grantReward() {
    video_->grantReward();
}

void SimulatedAdvertSdk::closeVideo() {
    video_->close();
}

// The task holds only a weak pointer to the flag, so it can tell that the SDK is gone without
// touching it.
void SimulatedAdvertSdk::deliver(std::function<void()> notification) {
    std::weak_ptr<bool> alive = alive_;
    engine().post([alive, notification = std::move(notification)] {
        if (auto a = alive.lock(); a && *a) notification();
    });
}

void SimulatedAdvertSdk::scheduleTick() {
    if (tickPosted_) return;
    tickPosted_ = true;
    deliver([this] {
        // Cleared before tick() runs, or the tick could not post its successor and the remaining
        // loads would stall.
        tickPosted_ = false;
        tick();
    });
}

void SimulatedAdvertSdk::tick() {
    const double now = engine().time();
    std::vector<WaitingLoad> done;
    std::vector<WaitingLoad> still;
    for (const WaitingLoad& w : waiting_) {
        // The small slack absorbs rounding in the summed clock: a load due at 3.0 is over at
        // 2.9999999999 instead of waiting one more frame.
        const bool over = w.outcome.has_value() || (!options_.scripted && w.due <= now + 1e-9);
        (over ? done : still).push_back(w);
    }
    // Put back before any handler runs: a handler may request a new load, which is appended to
    // waiting_ and would be lost if this came later.
    waiting_ = std::move(still);
    for (const WaitingLoad& w : done) {
        // A handler of an earlier completion may have destroyed this banner.
        if (w.banner != nullptr && std::none_of(banners_.begin(), banners_.end(),
                                                [&](const auto& b) { return b.get() == w.banner; }))
            continue;
        complete(w);
    }
    if (!options_.scripted && !waiting_.empty()) scheduleTick();
}

// A forced outcome skips loadFailure(), so completeLoads(true) succeeds even with failLoads set or
// no application id.
void SimulatedAdvertSdk::complete(const WaitingLoad& load) {
    const std::string& unit = load.banner != nullptr ? load.banner->unitId() : video_->unitId();
    std::optional<AdLoadError> failure;
    if (load.outcome.has_value()) {
        if (!*load.outcome)
            failure = AdLoadError{kNoFill, "No advert to show (failed on request)."};
    } else {
        failure = loadFailure(unit);
    }
    if (load.banner != nullptr)
        load.banner->loadFinished(!failure.has_value());
    else
        video_->loadFinished(failure ? &*failure : nullptr);
}

std::optional<AdLoadError> SimulatedAdvertSdk::loadFailure(const std::string& unitId) const {
    if (applicationId_.empty())
        return AdLoadError{kInvalidRequest,
                           "The advert SDK was not initialised with an application id."};
    if (unitId.empty()) return AdLoadError{kInvalidRequest, "The advert request names no unit."};
    if (options_.failLoads)
        return AdLoadError{kNoFill, "No advert to show (adverts are set to fail)."};
    return std::nullopt;
}

int SimulatedAdvertSdk::videoLoadRequests() const {
    return video_->loadRequests();
}
bool SimulatedAdvertSdk::videoLoaded() const {
    return video_->isLoaded();
}
bool SimulatedAdvertSdk::videoPlaying() const {
    return video_->playing();
}

// Banners whose screen has ended stay in banners_ until the next makeBanner(), so they are left
// out here.
int SimulatedAdvertSdk::bannerCount() const {
    return static_cast<int>(std::count_if(banners_.begin(), banners_.end(),
                                          [](const auto& b) { return !b->screenEnded(); }));
}

int SimulatedAdvertSdk::bannersOnScreen() const {
    return static_cast<int>(std::count_if(banners_.begin(), banners_.end(),
                                          [](const auto& b) { return b->onScreen(); }));
}

}  // namespace engine
