/*
 * Keeps the switch's state in the store alone and derives the master volume from it.
 */
#include "screens/SoundSwitch.h"

#include "engine/Engine.h"
#include "engine/store/KeyValueStore.h"
#include "state/ProgressKeys.h"

bool SoundSwitch::isOn(engine::Engine& engine) {
    return ProgressKeys::soundOn().read(engine.store()) != 0;
}

void SoundSwitch::apply(engine::Engine& engine) {
    engine.audio().setMasterVolume(isOn(engine) ? 1.0f : 0.0f);
}

bool SoundSwitch::toggle(engine::Engine& engine) {
    const bool on = !isOn(engine);
    // Written before apply(), which reads the state back from the store.
    ProgressKeys::soundOn().write(engine.store(), on ? 1 : 0);
    apply(engine);
    return on;
}
