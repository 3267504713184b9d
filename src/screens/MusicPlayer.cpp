#include "screens/MusicPlayer.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/media/SoundSource.h"
#include "race/CarController.h"
#include "screens/SoundSwitch.h"

namespace {

bool shown(const engine::GameObject* panel) {
    return panel != nullptr && panel->activeInHierarchy();
}

}  // namespace

namespace {

// The menu music as the last menu left it, to go on with on the next one. It belongs to
// one engine, and only to the screen that follows at once (a new engine starts its clock
// at 0, so an entry of an old one at the same address is not taken for its own).
struct Carried {
    const engine::Engine* engine = nullptr;
    std::string clip;
    int voice = -1;
    double time = -1.0;
};
Carried carried;

}  // namespace

void MusicPlayer::onCreate() {
    SoundSwitch::apply(engine());
    source_ = gameObject().getComponent<engine::SoundSource>();
    if (source_ == nullptr) return;
    source_->setVolume(kVolume);
    const double now = engine().time();
    const bool fresh =
        carried.engine == &engine() && carried.time <= now && now - carried.time < 1.0;
    if (fresh && carried.clip == source_->clip() && source_->takeOver(carried.voice)) {
        // The same music as the screen before: it goes on where it was.
    } else {
        if (fresh && carried.voice >= 0) engine().audio().stop(carried.voice);
        source_->start();
    }
    carried = {};
    // Menu music goes on into the next screen; a race's ends with its race.
    source_->carryOn(race == nullptr);
    onFrame(0.0f);
}

void MusicPlayer::onDestroy() {
    if (source_ == nullptr || race != nullptr) return;
    carried = {&engine(), source_->clip(), source_->voice(), engine().time()};
}

void MusicPlayer::onFrame(float /*dt*/) {
    if (source_ == nullptr || race == nullptr) return;
    const bool duck =
        shown(race->startpanel) || shown(race->finishPanel) || shown(race->crashPanel);
    if (duck != ducked_) {
        ducked_ = duck;
        source_->setVolume(duck ? kDuckedVolume : kVolume);
    }
    const bool hold = shown(race->Pause_Menu);
    if (hold != source_->paused()) source_->setPaused(hold);
}
