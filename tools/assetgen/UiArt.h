#pragma once

#include <vector>

#include "assetgen/SpriteArt.h"

namespace assetgen {

// Interface pictures: "star_full", "star_empty", "lock", the pedals "pedal_accel",
// "pedal_brake", "pedal_left", "pedal_right", "pause", the backdrops "panel" and "button"
// (nine-slice borders), the strip's centre "marker", the finish-line "checker" (tiles) and
// the "skid" dab that skid marks are stamped with.
std::vector<SpriteArt> drawUi();

}  // namespace assetgen
