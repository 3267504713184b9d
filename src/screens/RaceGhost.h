#pragma once

namespace engine {
class GameObject;
class Screen;
}  // namespace engine

class CarController;
class GhostCar;

// The ghost of the track's best race: the recorder on the car, the translucent "Ghost"
// beneath it, and the pause panel's button that shows or hides it.
struct RaceGhost {
    static GhostCar& build(engine::Screen& screen, engine::GameObject& car,
                           CarController& controller);
    // Adds the show/hide button to the pause card; call after the panels are built.
    static void addPauseButton(engine::Screen& screen, GhostCar& ghost);
};
