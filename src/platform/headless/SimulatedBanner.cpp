/*
 * Joins a load to a strip on the screen: the strip is active only while the banner is both loaded
 * and wanted. The screen owns the strip, so strip_ is borrowed and turns null when the strip
 * reports itself gone or the banner lets go of it.
 */
#include "platform/headless/SimulatedBanner.h"

#include "engine/GameObject.h"
#include "platform/headless/BannerStrip.h"
#include "platform/headless/SimulatedAdvertSdk.h"

namespace engine {

SimulatedBanner::SimulatedBanner(SimulatedAdvertSdk& sdk, Screen* screen, std::string unitId,
                                 AdSize size, AdPosition position)
    : sdk_(sdk), unitId_(std::move(unitId)), size_(size), position_(position) {
    if (screen == nullptr) return;
    strip_ = &BannerStrip::build(*screen, position_);
    strip_->onGone = [this] { strip_ = nullptr; };
}

SimulatedBanner::~SimulatedBanner() {
    forgetStrip();
}

void SimulatedBanner::loadAd(const AdRequest& /*request*/) {
    if (loading_) return;  // joins the load under way
    loading_ = true;
    sdk_.requestLoad(this);
}

void SimulatedBanner::show() {
    wanted_ = true;
    refreshStrip();
}

void SimulatedBanner::destroy() {
    forgetStrip();
    sdk_.destroyBanner(this);  // frees this banner: nothing may follow
}

bool SimulatedBanner::onScreen() const {
    return strip_ != nullptr && strip_->gameObject().active();
}

// A failed reload leaves loaded_ alone, so a banner already showing stays up.
void SimulatedBanner::loadFinished(bool succeeded) {
    loading_ = false;
    if (succeeded) loaded_ = true;
    refreshStrip();
}

void SimulatedBanner::refreshStrip() {
    if (strip_ != nullptr) strip_->gameObject().setActive(loaded_ && wanted_);
}

// The strip can outlive the banner, and its onGone captures this, so it is cleared first. After
// destroy() the destructor comes here again and finds null.
void SimulatedBanner::forgetStrip() {
    if (strip_ == nullptr) return;
    // Objects live until their screen ends: the strip is hidden and left behind.
    strip_->onGone = nullptr;
    strip_->gameObject().setActive(false);
    strip_ = nullptr;
}

}  // namespace engine
