#pragma once

#include <string>
#include <vector>

#include "engine/Vec2.h"

namespace engine {
class GameObject;
class Screen;
}  // namespace engine

class CarController;
struct TrackLayout;

// How every race car body behaves on our screens. With a mass of 1 and a linear damping of
// 0.5 a car's top speed in world units per second equals its top-speed figure (the drive
// force is half the figure), so the speed label reads five times the figure in km/h.
struct CarTuning {
    float mass = 1.0f;
    float linearDamping = 0.5f;
    // Settles the spin after a knock or once the race stops setting the turning rate.
    float angularDamping = 2.0f;
    // Share of the sideways speed a car keeps at each physics step: grip that lets the
    // tail step out on fast corners without sliding like ice.
    float driftFactorSlippy = 0.92f;
    float friction = 0.3f;
    float restitution = 0.25f;
};

// The car's parts as the race screen wires them.
struct RaceCarParts {
    engine::GameObject* car = nullptr;
    CarController* controller = nullptr;
    engine::GameObject* leftWheel = nullptr;
    engine::GameObject* rightWheel = nullptr;
    engine::GameObject* fire = nullptr;
};

// The player's car of a race screen.
struct RaceCar {
    // Points of the car's own frame (nose along +y) where its parts ride: the rear wheels
    // that lay the skid marks, and the engine bay where a wreck burns.
    static constexpr engine::Vec2 kLeftWheel{-0.38f, -0.62f};
    static constexpr engine::Vec2 kRightWheel{0.38f, -0.62f};
    static constexpr engine::Vec2 kFire{0.0f, 0.45f};

    // Builds the object "Car" (tag "Car") at the track's start pose: body, collider from
    // the sprite's physics shapes, sprite, the race controller with its sound sources, the
    // two wheels with skid trails and the hidden fire. The UI references come afterwards.
    static RaceCarParts build(engine::Screen& screen, const TrackLayout& track,
                              const CarTuning& tuning = {});

    // "car_" followed by the car index: the sprite the chosen car is drawn with.
    static std::string spriteName(int carIndex);
    // The clips of the car's sounds.
    static std::vector<std::string> soundClips();
};
