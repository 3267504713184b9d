#pragma once

#include <cstdint>

namespace assetgen {

// Deterministic random numbers (splitmix64): the same seed gives the same stream on every
// machine and library, which the standard distributions do not promise.
class Rng {
  public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    std::uint64_t next();
    // In [0, 1).
    float uniform();
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    // In [0, n); n must be positive.
    int below(int n);

  private:
    std::uint64_t state_;
};

// A well-mixed hash of a few integers, for lattice noise and per-pixel grain.
std::uint32_t hashInts(std::int32_t a, std::int32_t b, std::int32_t c, std::uint32_t seed);

}  // namespace assetgen
