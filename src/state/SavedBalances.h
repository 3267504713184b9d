#pragma once

#include <cstdint>

namespace engine {
class KeyValueStore;
}

// The player's cash and star balances as the saved progress holds them, read into the
// ranges the game can reach: stars are never below 0 and a sum of stars stops at the
// largest 32-bit total rather than wrapping.
class SavedBalances {
  public:
    SavedBalances() = delete;

    static constexpr int64_t kStartingCash = 15000;

    static int64_t cash(engine::KeyValueStore& store);
    static void saveCash(engine::KeyValueStore& store, int64_t dollars);
    static int32_t stars(engine::KeyValueStore& store);
    // total + change, kept within 0 .. the largest 32-bit total.
    static int32_t plusStars(int32_t total, int32_t change);
};
