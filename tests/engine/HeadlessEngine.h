#pragma once

#include "engine/Engine.h"
#include "engine/store/MemoryStore.h"
#include "platform/headless/SilentAudio.h"

// An engine with nothing of the game in it: silent audio, an in-memory store, no files,
// no window. Engine tests register their own screens on it.
struct HeadlessEngine {
    engine::SilentAudio audio;
    engine::MemoryStore store;
    engine::Engine engine{engine::Services{.audio = &audio, .store = &store}};
};
