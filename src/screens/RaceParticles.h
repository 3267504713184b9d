#pragma once

namespace engine {
class GameObject;
class Screen;
}  // namespace engine

class CarController;

// The race's particles and jolts: three pools of sprite objects (smoke and dust under the
// cars, sparks over them, a wreck's smoke over its fire), the effects on the car that fill
// them, and the camera's shake.
struct RaceParticles {
    static constexpr int kGroundPuffs = 120;
    static constexpr int kSparks = 48;
    static constexpr int kHighPuffs = 24;

    static void build(engine::Screen& screen, engine::GameObject& car, engine::GameObject& camera,
                      CarController& controller);
};
