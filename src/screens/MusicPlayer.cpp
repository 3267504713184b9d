#include "screens/MusicPlayer.h"

#include "engine/GameObject.h"
#include "engine/media/SoundSource.h"
#include "race/CarController.h"
#include "screens/SoundSwitch.h"

namespace {

bool shown(const engine::GameObject* panel) { return panel != nullptr && panel->activeInHierarchy(); }

}  // namespace

void MusicPlayer::onCreate() {
    SoundSwitch::apply(engine());
    source_ = gameObject().getComponent<engine::SoundSource>();
    if (source_ == nullptr) return;
    source_->setVolume(kVolume);
    source_->start();
    onFrame(0.0f);
}

void MusicPlayer::onFrame(float /*dt*/) {
    if (source_ == nullptr || race == nullptr) return;
    const bool duck = shown(race->startpanel) || shown(race->finishPanel) || shown(race->crashPanel);
    if (duck != ducked_) {
        ducked_ = duck;
        source_->setVolume(duck ? kDuckedVolume : kVolume);
    }
    const bool hold = shown(race->Pause_Menu);
    if (hold != source_->paused()) source_->setPaused(hold);
}
