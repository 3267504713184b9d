/*
 * Scales world positions onto a small panel. Fitting takes the racing line's bounding box and sets
 * one centre and one scale, which each later conversion of a dot uses; until then the defaults
 * apply.
 */
#include "race/Minimap.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

void Minimap::fit(const std::vector<engine::Vec2>& racingLine) {
    if (racingLine.empty()) return;
    engine::Vec2 low = racingLine.front(), high = low;
    for (engine::Vec2 p : racingLine) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    centre_ = (low + high) * 0.5f;
    // The longer side sets the scale for both axes, and the floor of 1 keeps a single point from
    // dividing by zero. A span of 200 gives 0.82 / 200 = 0.0041, so the ends land at 0.09 and
    // 0.91.
    const float span = std::max({high.x - low.x, high.y - low.y, 1.0f});
    scale_ = (1.0f - 2.0f * kMargin) / span;
}

engine::Vec2 Minimap::toMap(engine::Vec2 world) const {
    const engine::Vec2 d = (world - centre_) * scale_;
    // World y grows up, the panel's down.
    return {0.5f + d.x, 0.5f - d.y};
}

engine::Vec2 Minimap::toPanel(engine::Vec2 world) const {
    const auto* rect = gameObject().getComponent<engine::RectTransform>();
    const engine::Vec2 size = rect != nullptr ? rect->sizeDelta : engine::Vec2{1.0f, 1.0f};
    const engine::Vec2 f = toMap(world);
    return {f.x * size.x, f.y * size.y};
}

void Minimap::onCreate() {
    onFrame(0.0f);
}

void Minimap::onFrame(float /*dt*/) {
    if (car != nullptr && carDot != nullptr) carDot->anchoredPosition = toPanel(car->position());
    if (ghostDot != nullptr) {
        const bool shown = ghost != nullptr && ghost->activeInHierarchy();
        ghostDot->gameObject().setActive(shown);
        if (shown) ghostDot->anchoredPosition = toPanel(ghost->position());
    }
}
