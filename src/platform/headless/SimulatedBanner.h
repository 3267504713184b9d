#pragma once

#include <string>

#include "engine/ads/BannerView.h"

namespace engine {

class BannerStrip;
class Screen;
class SimulatedAdvertSdk;

// A banner of the simulated SDK. Its strip is made on the screen that is active when the
// banner is made and comes on once the banner has loaded; the banner ends with that screen.
class SimulatedBanner : public BannerView {
  public:
    SimulatedBanner(SimulatedAdvertSdk& sdk, Screen* screen, std::string unitId, AdSize size,
                    AdPosition position);
    ~SimulatedBanner() override;
    SimulatedBanner(const SimulatedBanner&) = delete;
    SimulatedBanner& operator=(const SimulatedBanner&) = delete;

    void loadAd(const AdRequest& request) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;
    void destroy() override;

    const std::string& unitId() const { return unitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    bool onScreen() const;
    // The screen it was made on has ended (or there was none): it can never show.
    bool screenEnded() const { return strip_ == nullptr; }

    // From the SDK: the load in flight is over (between frames).
    void loadFinished(bool succeeded);

  private:
    void refreshStrip();
    void forgetStrip();

    SimulatedAdvertSdk& sdk_;
    BannerStrip* strip_ = nullptr;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loading_ = false;
    bool loaded_ = false;
    bool wanted_ = true;  // shows once loaded, as a real banner does
};

}  // namespace engine
