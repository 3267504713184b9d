#pragma once

namespace engine {
class GameObject;
class Screen;
}  // namespace engine

struct TrackLayout;

// The "Wrong way!" warning: the label "wrongWay" just above the car (the camera keeps the
// car in the middle of the view, clear of the HUD cards and the pedals), hidden, and the
// watch on the car that shows it.
struct RaceWrongWay {
    static void build(engine::Screen& screen, engine::GameObject& car, const TrackLayout& track);
};
