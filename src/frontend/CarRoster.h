#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "frontend/Cars_1.h"

namespace engine {
class KeyValueStore;
}

// The eight cars the garage offers: starting figures (used when nothing is saved), prices
// and upgrade limits, and the roster as the saved progress makes it.
class CarRoster {
  public:
    CarRoster() = delete;

    struct Entry {
        int32_t speed;
        int32_t handling;
        int32_t traction;
        int32_t damage;
        const char* unlocked;  // default text of the car's owned key
        int32_t unlockcost;
        int32_t max_speed;
        int32_t max_handling;
        int32_t max_traction;
        int32_t max_damage;
    };
    static constexpr int kCount = 8;
    static const std::array<Entry, kCount>& table();

    // Car i from 0 to 7 in order: saved figures and owned flag (the table's values when
    // absent), the table's price and limits. Saved figures are taken as they stand.
    static std::vector<Cars_1> load(engine::KeyValueStore& store);
};
