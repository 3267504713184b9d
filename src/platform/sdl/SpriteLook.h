#pragma once

#include "engine/Vec2.h"

namespace engine {

// How a world sprite looks, the same whether the renderer draws it each frame or it is
// painted into the ground chunks.
namespace spritelook {

// Sprites with a body's outline (cars, props) cast a shadow this far down and to the right,
// in world units, black at this opacity.
constexpr Vec2 kShadowOffset{0.12f, -0.16f};
constexpr float kShadowAlpha = 0.35f;
// A sprite without a picture is a box of its size in this tint, so it is still seen.
constexpr Color kMissingTint{0.9f, 0.2f, 0.7f, 0.85f};

}  // namespace spritelook

}  // namespace engine
