#pragma once

#include "engine/ads/AdRequest.h"

namespace engine {

// Smart banner: the full width of the screen, as high as the SDK chooses for the device.
enum class AdSize { SmartBanner };

enum class AdPosition { Top, Bottom };

// Height of a smart banner in canvas units: 32, 50 or 90 density-independent pixels for a
// display under 400, up to 720, or over 720 of them high. The game lays itself out around
// it, whoever draws the banner.
float smartBannerHeight(float pixelHeight, float dpi, float canvasScale);

// A banner advert made by the SDK for one unit. Once loaded it is on screen until it is
// destroyed.
class BannerView {
  public:
    virtual ~BannerView() = default;

    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    // Asks for the banner to be on screen (as soon as it has loaded).
    virtual void show() = 0;
    // Takes the banner off the screen and frees it: the pointer is not valid afterwards.
    virtual void destroy() = 0;
};

}  // namespace engine
