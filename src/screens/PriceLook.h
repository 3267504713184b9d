#pragma once

#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Vec2.h"

// A buy button that looks out of reach while the player's cash is short of its price: its
// backdrop dimmed and its caption muted. It still takes presses as before (a short press
// buys nothing); only its look changes.
class PriceLook : public engine::Component {
  public:
    // The price the button offers now, if it offers one.
    std::function<std::optional<float>()> price;
    engine::Color shortTint{0.45f, 0.47f, 0.52f, 1.0f};
    engine::Color shortCaption{0.80f, 0.82f, 0.86f, 1.0f};

    void onCreate() override;
    void onFrame(float dt) override;

    bool affordable() const;

  private:
    engine::Color ownTint_{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ownCaption_{1.0f, 1.0f, 1.0f, 1.0f};
};
