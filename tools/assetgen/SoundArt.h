#pragma once

#include <vector>

#include "assetgen/Wav.h"

namespace assetgen {

// Every sound of the game, synthesised: the engine at three rev bands ("idle", "low_revs",
// "high_revs", loops), "startup", "accel", "skid" (loop), "crash", the countdown "beep" and
// "go", the "cash" tick, the UI "click", "purchase" and "refusal", and the two music loops
// ("menu_music", "race_music", at a lower rate).
std::vector<SoundClip> synthesizeSounds();

}  // namespace assetgen
