#include "state/SavedBalances.h"

#include <algorithm>
#include <limits>

#include "engine/store/KeyValueStore.h"
#include "state/CashAmount.h"
#include "state/ProgressKeys.h"

int64_t SavedBalances::cash(engine::KeyValueStore& store) {
    return CashAmount::parse(store.readText(ProgressKeys::cash(), CashAmount::text(kStartingCash)), kStartingCash);
}

void SavedBalances::saveCash(engine::KeyValueStore& store, int64_t dollars) {
    store.writeText(ProgressKeys::cash(), CashAmount::text(dollars));
}

int32_t SavedBalances::stars(engine::KeyValueStore& store) {
    return std::max(store.readInt(ProgressKeys::stars(), 0), 0);
}

int32_t SavedBalances::plusStars(int32_t total, int32_t change) {
    const int64_t sum = static_cast<int64_t>(total) + change;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}
