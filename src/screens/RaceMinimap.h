#pragma once

namespace engine {
class GameObject;
class Screen;
}  // namespace engine

struct TrackLayout;

// The "Minimap": a small square map hung under the lap card in the top left (under the
// pause button where a small phone's tall lap card leaves no room above the pedals), so it
// stays clear of the HUD cards and of the pedals on every window shape. Call after the HUD
// and the ghost exist.
struct RaceMinimap {
    static void build(engine::Screen& screen, engine::GameObject& car, const TrackLayout& track);
};
