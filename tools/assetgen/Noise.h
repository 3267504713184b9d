#pragma once

#include <cstdint>

namespace assetgen {

// Smooth value noise in [0, 1] over a lattice of unit cells. Each axis repeats every
// `period` cells (0: never), so a texture sampled over whole periods tiles without a seam
// and an animation over a whole time period loops.
struct NoisePeriod {
    int x = 0;
    int y = 0;
    int z = 0;
};

float valueNoise(float x, float y, float z, NoisePeriod period, std::uint32_t seed);

// Octaves of value noise, each of twice the frequency (and period) and half the weight of
// the one before, normalised back into [0, 1].
float fractalNoise(float x, float y, float z, NoisePeriod period, int octaves, std::uint32_t seed);

// Per-pixel grain in [0, 1): independent for every integer cell, repeating every period.
float grain(int x, int y, NoisePeriod period, std::uint32_t seed);

// Distance from (x, y) to the nearest of one jittered point per cell of a periodic grid
// (cellular noise), in cells.
float cellDistance(float x, float y, NoisePeriod period, std::uint32_t seed);

}  // namespace assetgen
