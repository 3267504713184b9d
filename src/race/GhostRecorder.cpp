/*
 * Samples the car's position and rotation while the race is playing, and writes the samples to the
 * store when asked. Creation must come first, as it fixes the car, track and step of the run.
 */
#include "race/GhostRecorder.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "race/CarController.h"
#include "state/ProgressKeys.h"
#include "state/passingData.h"

void GhostRecorder::onCreate() {
    run_ = GhostRun(passingData::car_index, passingData::currentLevel - 1,
                    engine::Engine::kPhysicsStep);
    run_.reserveForRace();
    cutShort_ = false;
    controller_ = gameObject().getComponent<CarController>();
}

void GhostRecorder::onPhysicsStep(float /*dt*/) {
    // Poses start with play, so a pose's place times the step is its race time.
    if (controller_ == nullptr || !controller_->Game_Playing) return;
    const engine::GameObject& car = gameObject();
    if (!run_.add({car.position(), car.rotation()})) cutShort_ = true;
}

void GhostRecorder::keepAsBest() {
    engine::KeyValueStore& store = engine().store();
    const std::string key = ProgressKeys::levelGhost(run_.trackIndex());
    // An empty record reads as absent: no ghost rather than one of a slower race.
    store.writeRecord(key, cutShort_ || run_.poses().empty() ? std::string() : run_.encode());
}
