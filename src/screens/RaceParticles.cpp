/*
 * Puts 192 particle objects in place before the race starts, so effects can draw on ready-made
 * sprites. Each pool object is the parent of its particles and shares one draw order among them. A
 * single RaceEffects on the car receives the three pools, the camera's shake and the controller's
 * damage bar.
 */
#include "screens/RaceParticles.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/media/SpriteRenderer.h"
#include "race/CameraShake.h"
#include "race/CarController.h"
#include "race/ParticlePool.h"
#include "race/RaceEffects.h"

namespace {

// Among world drawables: skid marks 5, the ghost 8, the car 10, the fire 20.
constexpr int kGroundOrder = 7;
// Between the car at 10 and the fire at 20, so sparks show over the bodywork but not over flames.
constexpr int kSparkOrder = 12;
constexpr int kHighOrder = 22;

ParticlePool& pool(engine::Screen& screen, const char* name, const char* sprite, int count,
                   int order) {
    engine::GameObject& object = screen.createObject(name);
    auto& pool = object.addComponent<ParticlePool>();
    for (int i = 0; i < count; ++i) {
        engine::GameObject& particle = screen.createObject("particle", &object);
        particle.addComponent<engine::SpriteRenderer>(sprite).setOrder(order);
        pool.adopt(particle);
    }
    return pool;
}

}  // namespace

void RaceParticles::build(engine::Screen& screen, engine::GameObject& car,
                          engine::GameObject& camera, CarController& controller) {
    auto& effects = car.addComponent<RaceEffects>();
    effects.ground = &pool(screen, "smokeParticles", "puff", kGroundPuffs, kGroundOrder);
    effects.sparks = &pool(screen, "sparkParticles", "spark", kSparks, kSparkOrder);
    effects.high = &pool(screen, "wreckSmokeParticles", "puff", kHighPuffs, kHighOrder);
    effects.shake = &camera.addComponent<CameraShake>();
    // Copied once here, so the controller's slider has to be set before this build runs.
    effects.damageBar = controller.damageSlider;
}
