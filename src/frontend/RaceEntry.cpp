/*
 * Fills the static passingData record a race starts from, reading balances, car and track afresh
 * from the store. Both entries end in handOver, which does the range checks.
 */
#include "frontend/RaceEntry.h"

#include <algorithm>

#include "engine/store/KeyValueStore.h"
#include "frontend/CarRoster.h"
#include "frontend/Car_Select.h"
#include "frontend/TrackRoster.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/SavedBalances.h"
#include "state/passingData.h"

void RaceEntry::handOver(engine::KeyValueStore& store, int carIndex, int trackIndex) {
    // The indices subscript the rosters below, so they are clamped first: a car index of 12
    // becomes 7, and -1 becomes 0.
    const int car = std::clamp(carIndex, 0, CarRoster::kCount - 1);
    const int track = std::clamp(trackIndex, 0, TrackRoster::kCount - 1);
    passingData::Cash = SavedBalances::cash(store);
    passingData::Stars = SavedBalances::stars(store);
    Car_Select::copyCar(CarRoster::load(store)[static_cast<std::size_t>(car)], car);
    Car_Select::copyTrack(TrackRoster::load(store)[static_cast<std::size_t>(track)], track);
}

void RaceEntry::handOverLastCar(engine::KeyValueStore& store, int trackIndex) {
    // The saved index is passed on unchecked; handOver clamps it.
    const int car = ProgressKeys::lastCarUsed().read(store);
    handOver(store, car, trackIndex);
}
