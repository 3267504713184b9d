/*
 * Restyles a card from its distance to the centre marker. Creation records the resting height and
 * size, and each frame works from those instead of the current values, so the effect doesn't build
 * up.
 */
#include "frontend/StripCardLift.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void StripCardLift::onCreate() {
    if (auto* rect = gameObject().getComponent<engine::RectTransform>()) {
        restY_ = rect->anchoredPosition.y;
        restSize_ = rect->sizeDelta;
    }
}

float StripCardLift::nearness() const {
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    // A spacing of zero or less would spoil the division below, so it counts as not near.
    if (rect == nullptr || center == nullptr || spacing <= 0.0f) return 0.0f;
    const float d = std::fabs(center->worldPosition().x - rect->worldPosition().x);
    return std::clamp(1.0f - d / spacing, 0.0f, 1.0f);
}

void StripCardLift::onFrame(float /*dt*/) {
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    if (rect == nullptr) return;
    const float f = nearness();
    // With the default settings, a card 75 units off centre has f = 0.75: its height offset drops
    // by 19.5 and its size grows by 7.5 %.
    rect->anchoredPosition.y = restY_ - lift * f;
    rect->sizeDelta = restSize_ * (1.0f + grow * f);
    if (auto* image = gameObject().getComponent<engine::Image>()) {
        auto mix = [f](float a, float b) { return a + (b - a) * f; };
        image->color = {mix(restColor.r, liftedColor.r), mix(restColor.g, liftedColor.g),
                        mix(restColor.b, liftedColor.b), mix(restColor.a, liftedColor.a)};
    }
}
