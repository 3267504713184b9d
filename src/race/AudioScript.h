#pragma once

#include "engine/Component.h"

namespace engine {
class SoundSource;
}

// The car's six sound sources, set on the race screen. Does nothing itself:
// CarController starts Startup and Idle at set-up and sorts the others every running
// physics step (SortSounds). Accel is held but never played or stopped.
class AudioScript : public engine::Component {
  public:
    engine::SoundSource* Startup = nullptr;
    engine::SoundSource* Idle = nullptr;
    engine::SoundSource* Low_Revs = nullptr;
    engine::SoundSource* High_Revs = nullptr;
    engine::SoundSource* Skid = nullptr;
    engine::SoundSource* Accel = nullptr;
};
