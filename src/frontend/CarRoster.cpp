#include "frontend/CarRoster.h"

#include "engine/store/KeyValueStore.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"

const std::array<CarRoster::Entry, CarRoster::kCount>& CarRoster::table() {
    // Car 0's top speed and the handling of cars 2 and 6 leave Level 3's third star to
    // upgraded cars while car 0 stock takes the first stars of Levels 1 to 4
    // (docs/balance.md). Car 0's speed limit rose with its stock figure: the same fifteen
    // levels, so saved levels keep their prices.
    static const std::array<Entry, kCount> cars{{
        {24, 20, 20, 40, "false", 12000, 38, 25, 26, 45},
        {24, 22, 10, 50, "false", 18000, 34, 37, 18, 55},
        {32, 26, 15, 20, "false", 26000, 38, 60, 25, 25},
        {35, 12, 30, 80, "false", 32000, 40, 35, 50, 45},
        {28, 24, 30, 75, "false", 45000, 65, 10, 50, 70},
        {38, 24, 30, 75, "false", 54000, 52, 35, 50, 90},
        {32, 26, 30, 75, "false", 59000, 58, 35, 40, 80},
        {35, 24, 28, 75, "false", 68000, 65, 60, 50, 100},
    }};
    return cars;
}

std::vector<Cars_1> CarRoster::load(engine::KeyValueStore& store) {
    std::vector<Cars_1> cars;
    cars.reserve(kCount);
    for (int i = 0; i < kCount; ++i) {
        const Entry& e = table()[static_cast<std::size_t>(i)];
        const int32_t speed = ProgressKeys::carSpeed(i).read(store, e.speed);
        const int32_t handling = ProgressKeys::carAcceleration(i).read(store, e.handling);
        const int32_t traction = ProgressKeys::carTraction(i).read(store, e.traction);
        const bool owned =
            ProgressKeys::carUnlocked(i).read(store, SaveEncoding::parseTruth(e.unlocked, false));
        const int32_t damage = ProgressKeys::carDamage(i).read(store, e.damage);
        cars.emplace_back(speed, handling, traction, owned, e.unlockcost, damage, e.max_speed,
                          e.max_handling, e.max_traction, e.max_damage);
    }
    return cars;
}
