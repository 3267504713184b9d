#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/ads/BannerView.h"

namespace engine {

class Screen;

// The strip a simulated banner draws: full width at the top or bottom of the canvas, as
// high as a smart banner is on this display. Its object is active while the banner shows;
// it takes touches so that they do not reach the controls under it.
class BannerStrip : public Component {
  public:
    // Makes the strip's objects (hidden) on `screen`.
    static BannerStrip& build(Screen& screen, AdPosition position);

    // Called once when the strip's screen ends.
    std::function<void()> onGone;

    void onDestroy() override;
};

}  // namespace engine
