/*
 * Redecides on every frame whether the cover shows, writing nothing but the alpha of its own
 * image.
 */
#include "screens/UnearnedStarCover.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace {
constexpr float kDark = 0.15f;  // each channel at most this: the gold is gone
}

bool UnearnedStarCover::covers() const {
    if (star == nullptr || !star->gameObject().activeInHierarchy()) return false;
    const engine::Color c = star->color;
    // A channel at exactly 0.15 still counts as dark, while a single one at 0.2 leaves the star
    // uncovered.
    return c.a > 0.0f && c.r <= kDark && c.g <= kDark && c.b <= kDark;
}

void UnearnedStarCover::onFrame(float /*dt*/) {
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->color.a = covers() ? 1.0f : 0.0f;
}
