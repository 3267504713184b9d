#pragma once

#include "app/AutomationRunner.h"

namespace engine {
class Engine;
class SimulatedAdvertSdk;
}  // namespace engine

// The automation runner's `advert load|fail|reward|close`: the simulated SDK completes the
// waiting loads, or grants the video's reward, or closes it; then one frame runs, at whose
// start the notifications arrive. Answers with the SDK's state afterwards.
AutomationRunner::Handler advertCommand(engine::Engine& engine, engine::SimulatedAdvertSdk& sdk);
