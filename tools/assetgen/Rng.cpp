/*
 * Produces repeatable pseudo-random values: a stream that advances one 64-bit state, and a
 * stateless hash of integers.
 */
#include "assetgen/Rng.h"

#include <initializer_list>

namespace assetgen {

std::uint64_t Rng::next() {
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float Rng::uniform() {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is 1 - 2^-24 and
    // never rounds up to 1.
    return static_cast<float>(next() >> 40) / static_cast<float>(1u << 24);
}

int Rng::below(int n) {
    // Zero would divide by zero.
    return static_cast<int>(next() % static_cast<std::uint64_t>(n));
}

std::uint32_t hashInts(std::int32_t a, std::int32_t b, std::int32_t c, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27D4EB2Du + 0x165667B1u;
    for (std::uint32_t v : {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b),
                            static_cast<std::uint32_t>(c)}) {
        // Mixing one value at a time makes argument order matter.
        h ^= v * 0xCC9E2D51u;
        h = (h << 15) | (h >> 17);
        h *= 0x1B873593u;
        h = (h << 13) | (h >> 19);
        h = h * 5u + 0xE6546B64u;
    }
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace assetgen
