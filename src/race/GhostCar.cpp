/*
 * Replays a stored run in step with the race clock. On creation the saved bytes for the current
 * track go through GhostRun::decode; a run that passes gives the object its car sprite and a faint
 * tint, and one that fails is cleared from the store with a notice. After that each frame turns
 * the controller's clock into seconds and puts the object at the pose for that moment. Showing it
 * needs both a run and the player's saved choice.
 */
#include "race/GhostCar.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "race/CarController.h"
#include "state/ProgressKeys.h"
#include "state/TimeString.h"
#include "state/passingData.h"

namespace {

constexpr engine::Color kGhostTint{0.75f, 0.9f, 1.0f, 0.45f};

// The saved best, not the hand-over's copy: the run was saved with it.
float bestSeconds(engine::KeyValueStore& store, int track) {
    // Zero stands for no usable time, and decode refuses a run whose best time is zero.
    const std::string best = ProgressKeys::levelBestTrackTime(track).read(store);
    if (best == TimeString::kNoTime) return 0.0f;
    const auto parts = TimeString::parse(best);
    if (!parts) return 0.0f;
    return parts->minutes * 60.0f + parts->seconds + parts->hundredths / 100.0f;
}

}  // namespace

float GhostCar::raceSeconds(const CarController& c) {
    // The field named milliseconds is weighed as hundredths: 1, 23 and 45 give 60 + 23 + 0.45 =
    // 83.45.
    return c.minutes * 60.0f + c.seconds + c.milliseconds / 100.0f;
}

void GhostCar::onCreate() {
    engine::KeyValueStore& store = engine().store();
    wanted_ = ProgressKeys::ghostShown().read(store) != 0;
    const int track = passingData::currentLevel - 1;
    const std::string key = ProgressKeys::levelGhost(track);
    if (auto bytes = store.readRecord(key)) {
        GhostRun::Decoded decoded = GhostRun::decode(*bytes, track, bestSeconds(store, track));
        if (decoded.run) {
            run_ = std::move(decoded.run);
        } else {
            engine().notices().post("The ghost of your best race on this track was dropped: " +
                                    decoded.problem + ". Your next best race makes a new one.");
            store.writeRecord(key, {});
        }
    }
    if (run_) {
        if (auto* sprite = gameObject().getComponent<engine::SpriteRenderer>()) {
            sprite->setSprite("car_" + std::to_string(run_->carIndex()));
            sprite->setColor(kGhostTint);
        }
    }
    gameObject().setActive(run_ && wanted_);
    follow();
}

void GhostCar::setWanted(bool wanted) {
    wanted_ = wanted;
    ProgressKeys::ghostShown().write(engine().store(), wanted ? 1 : 0);
    gameObject().setActive(run_ && wanted_);
    follow();
}

void GhostCar::onFrame(float /*dt*/) {
    follow();
}

void GhostCar::follow() {
    // A held run has at least one pose, since decode refuses a count of zero, so poseAt has what
    // it needs.
    if (!run_ || controller == nullptr) return;
    const GhostRun::Pose pose = run_->poseAt(raceSeconds(*controller));
    gameObject().setPosition(pose.position);
    gameObject().setRotation(pose.rotation);
}
