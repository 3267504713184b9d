/*
 * Produces repeatable noise by hashing integer lattice cells with a seed, with no stored tables or
 * state. Cell coordinates are wrapped into the period before hashing, so opposite edges see
 * identical values and the result tiles. Value noise blends the hashed corners, fractal noise sums
 * several scales of it, and the grain and cellular variants use the hashes directly.
 */
#include "assetgen/Noise.h"

#include <cmath>

#include "assetgen/Rng.h"

namespace assetgen {

namespace {

// Also brings negative cells into range: with period 4, -1 becomes 3 and 4 becomes 0.
int wrap(int v, int period) {
    if (period <= 0) return v;
    int m = v % period;
    return m < 0 ? m + period : m;
}

// Keeps the top 24 bits, which a float holds exactly, so the result cannot round up to 1.
float unit(std::uint32_t h) {
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

float lattice(int x, int y, int z, NoisePeriod p, std::uint32_t seed) {
    return unit(hashInts(wrap(x, p.x), wrap(y, p.y), wrap(z, p.z), seed));
}

// This curve has zero slope and curvature at 0 and 1, so neighbouring cells join without a visible
// crease.
float smooth(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

}  // namespace

float valueNoise(float x, float y, float z, NoisePeriod p, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y), fz = std::floor(z);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy), iz = static_cast<int>(fz);
    const float tx = smooth(x - fx), ty = smooth(y - fy), tz = smooth(z - fz);
    float layer[2];
    for (int dz = 0; dz < 2; ++dz) {
        const float a =
            lerp(lattice(ix, iy, iz + dz, p, seed), lattice(ix + 1, iy, iz + dz, p, seed), tx);
        const float b = lerp(lattice(ix, iy + 1, iz + dz, p, seed),
                             lattice(ix + 1, iy + 1, iz + dz, p, seed), tx);
        layer[dz] = lerp(a, b, ty);
    }
    return lerp(layer[0], layer[1], tz);
}

// Needs at least one octave, otherwise the total is zero. Three octaves weigh 1 + 0.5 + 0.25 =
// 1.75. A period of 0 stays 0 when scaled, so that axis still does not repeat.
float fractalNoise(float x, float y, float z, NoisePeriod p, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 1.0f, total = 0.0f, scale = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        NoisePeriod scaled{p.x * static_cast<int>(scale), p.y * static_cast<int>(scale),
                           p.z * static_cast<int>(scale)};
        sum += weight * valueNoise(x * scale, y * scale, z * scale, scaled,
                                   seed + static_cast<std::uint32_t>(o) * 101u);
        total += weight;
        weight *= 0.5f;
        scale *= 2.0f;
    }
    return sum / total;
}

float grain(int x, int y, NoisePeriod p, std::uint32_t seed) {
    return unit(hashInts(wrap(x, p.x), wrap(y, p.y), 0, seed ^ 0x5BD1E995u));
}

float cellDistance(float x, float y, NoisePeriod p, std::uint32_t seed) {
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    float best = 4.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            // The hash uses the wrapped cell but the point keeps the unwrapped position, so a
            // neighbour across the seam still lies next to the sample.
            const std::uint32_t h = hashInts(wrap(gx, p.x), wrap(gy, p.y), 7, seed);
            const float px = static_cast<float>(gx) + unit(h);
            const float py =
                static_cast<float>(gy) + unit(hashInts(static_cast<std::int32_t>(h), 3, 9, seed));
            best = std::fmin(best, std::hypot(px - x, py - y));
        }
    }
    return best;
}

}  // namespace assetgen
