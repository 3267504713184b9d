#include "screens/RaceCar.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/media/Animator.h"
#include "engine/media/SoundSource.h"
#include "engine/media/SpriteLibrary.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/media/Trail.h"
#include "engine/physics/PolygonCollider.h"
#include "engine/physics/RigidBody.h"
#include "race/AudioScript.h"
#include "race/CarController.h"
#include "screens/FollowParent.h"
#include "screens/TrackBuilder.h"
#include "state/passingData.h"

namespace {

// Draw order among world drawables: skid marks on the road, the car over them, the fire
// over the car.
constexpr int kTrailOrder = 5;
constexpr int kCarOrder = 10;
constexpr int kFireOrder = 20;

constexpr engine::Vec2 kFireSize{1.4f, 1.4f};

// The outline a car gets when its sprite cannot be read: the size of our car sprites, so a
// race still drives (the sprite library has told the player what is missing).
std::vector<std::vector<engine::Vec2>> fallbackShape() {
    return {{{-0.5f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {-0.5f, 1.0f}}};
}

std::vector<std::vector<engine::Vec2>> carShapes(engine::Engine& engine,
                                                 const std::string& sprite) {
    const engine::Sprite* found = engine.sprites().get(sprite);
    if (found == nullptr || found->shapes.empty()) return fallbackShape();
    return found->shapes;
}

engine::GameObject& wheel(engine::Screen& screen, engine::GameObject& car, std::string name,
                          engine::Vec2 offset) {
    engine::GameObject& object = screen.createObject(std::move(name), &car);
    object.addComponent<FollowParent>(offset);  // before the trail: it reads the position
    auto& trail = object.addComponent<engine::Trail>();
    // The rubber dab is soft and at most half opaque: at full colour alpha the mark reads
    // clearly on dark asphalt without turning into a painted black line.
    trail.setWidth(0.3f);
    trail.setColor({0.03f, 0.03f, 0.03f, 1.0f});
    trail.setLifetime(25.0f);
    trail.setMinSpacing(0.12f);
    trail.setOrder(kTrailOrder);
    return object;
}

// The car's sounds: engine notes loop and cross-fade by switching; the start-up and the
// blip play once.
struct CarSound {
    const char* clip;
    bool loop;
    float volume;
    engine::SoundSource* AudioScript::*source;
};
constexpr CarSound kCarSounds[] = {
    {"startup", false, 0.8f, &AudioScript::Startup},
    {"idle", true, 0.55f, &AudioScript::Idle},
    {"low_revs", true, 0.65f, &AudioScript::Low_Revs},
    {"high_revs", true, 0.7f, &AudioScript::High_Revs},
    {"skid", true, 0.6f, &AudioScript::Skid},
    {"accel", false, 0.7f, &AudioScript::Accel},
};

}  // namespace

std::vector<std::string> RaceCar::soundClips() {
    std::vector<std::string> clips;
    for (const CarSound& s : kCarSounds) clips.emplace_back(s.clip);
    return clips;
}

std::string RaceCar::spriteName(int carIndex) {
    return "car_" + std::to_string(carIndex);
}

RaceCarParts RaceCar::build(engine::Screen& screen, const TrackLayout& track,
                            const CarTuning& tuning) {
    engine::Engine& engine = screen.engine();
    const std::string sprite = spriteName(passingData::car_index);

    engine::GameObject& car = screen.createObject("Car");
    car.setTag("Car");
    // The body is made at the object's pose, so the pose comes first.
    car.setPosition(track.startPosition);
    car.setRotation(track.startAngle);
    auto& body = car.addComponent<engine::RigidBody>();
    body.setMass(tuning.mass);
    body.setLinearDamping(tuning.linearDamping);
    body.setAngularDamping(tuning.angularDamping);
    auto& collider = car.addComponent<engine::PolygonCollider>(carShapes(engine, sprite));
    collider.setFriction(tuning.friction);
    collider.setRestitution(tuning.restitution);
    car.addComponent<engine::SpriteRenderer>(sprite).setOrder(kCarOrder);

    auto& controller = car.addComponent<CarController>();
    controller.Sounds_On = true;
    controller.driftFactorSlippy = tuning.driftFactorSlippy;

    auto& audio = car.addComponent<AudioScript>();
    for (const CarSound& s : kCarSounds)
        audio.*s.source = &car.addComponent<engine::SoundSource>(s.clip, s.loop, s.volume);
    controller.AudioS = &audio;

    RaceCarParts parts;
    parts.car = &car;
    parts.controller = &controller;
    parts.leftWheel = &wheel(screen, car, "leftWheel", kLeftWheel);
    parts.rightWheel = &wheel(screen, car, "rightWheel", kRightWheel);
    controller.leftWheel = parts.leftWheel;
    controller.rightWheel = parts.rightWheel;

    engine::GameObject& fire = screen.createObject("fire", &car);
    fire.addComponent<FollowParent>(kFire);
    auto& flames = fire.addComponent<engine::SpriteRenderer>("fire");
    flames.setOrder(kFireOrder);
    flames.setSize(kFireSize);
    controller.fire = &fire.addComponent<engine::Animator>();
    parts.fire = &fire;
    return parts;
}
