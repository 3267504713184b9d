/*
 * Moves the cash and star balances between the caller and their saved keys, raising a stored star
 * count below zero to 0.
 */
#include "state/SavedBalances.h"

#include <algorithm>
#include <limits>

#include "engine/store/KeyValueStore.h"
#include "state/ProgressKeys.h"

int64_t SavedBalances::cash(engine::KeyValueStore& store) {
    return ProgressKeys::cash().read(store);
}

void SavedBalances::saveCash(engine::KeyValueStore& store, int64_t dollars) {
    ProgressKeys::cash().write(store, dollars);
}

int32_t SavedBalances::stars(engine::KeyValueStore& store) {
    return std::max(ProgressKeys::stars().read(store), 0);
}

int32_t SavedBalances::plusStars(int32_t total, int32_t change) {
    // Summed in 64 bits because 2147483647 + 1 would overflow int32_t; here it stops at
    // 2147483647, and 3 + -5 gives 0.
    const int64_t sum = static_cast<int64_t>(total) + change;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}
