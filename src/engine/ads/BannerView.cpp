#include "engine/ads/BannerView.h"

namespace engine {

namespace {

// Dots per inch of the density-independent pixel.
constexpr float kBaseDpi = 160.0f;
// Headless runs draw nothing; measure as on the desktop, as the UI does.
constexpr float kDefaultDpi = 96.0f;

}  // namespace

float smartBannerHeight(float pixelHeight, float dpi, float canvasScale) {
    if (dpi <= 0.0f) dpi = kDefaultDpi;
    const float density = dpi / kBaseDpi;
    const float heightDp = pixelHeight / density;
    const float bannerDp = heightDp <= 400.0f ? 32.0f : heightDp <= 720.0f ? 50.0f : 90.0f;
    return bannerDp * density / canvasScale;
}

}  // namespace engine
