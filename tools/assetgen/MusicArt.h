#pragma once

#include <vector>

#include "assetgen/Wav.h"

namespace assetgen {

// The game's music, two loops of four bars at a low sample rate: "menu_music", calm, and
// "race_music", driving. Every note's tail runs on round the start of the loop, so the
// loop repeats without a seam.
std::vector<SoundClip> composeMusic();

// Interface sounds beside the music: "purchase" (a bright rising chime) and "refusal" (a
// low falling buzz).
std::vector<SoundClip> interfaceSounds();

}  // namespace assetgen
