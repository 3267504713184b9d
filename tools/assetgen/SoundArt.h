#pragma once

#include <vector>

#include "assetgen/Wav.h"

namespace assetgen {

// Every sound of the game, synthesised: the engine at three rev bands ("idle", "low_revs",
// "high_revs", loops), "startup", "accel", "skid" (loop), "crash", the countdown "beep" and
// "go", the "cash" tick and the UI "click".
std::vector<SoundClip> synthesizeSounds();

}  // namespace assetgen
