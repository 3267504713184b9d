/*
 * Runs the shop screen for the chosen car. Creation loads the saved levels and sets up the bars
 * from passingData; each frame then redraws cash, prices and button states. A press checks the
 * purchase again, then moves the bar, the cash, the two saved keys and the level in step. While
 * the screen is open the bars hold the current figures: a purchase changes them and the saved
 * keys, not the car figures in passingData.
 */
#include "upgrade/upgrade_car.h"

#include <algorithm>
#include <climits>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frontend/CarRoster.h"
#include "state/CashAmount.h"
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/SavedBalances.h"
#include "state/passingData.h"

namespace {

// Upgrade numbers run from 0 to 3. The switches below treat any other number as damage, so cost
// and canBuy test the range before using them.
constexpr int kUpgradeCount = 4;

// The largest limits among the cars: a bar at that limit spans the whole of `slideleft`.
constexpr float kReferenceMaximum[kUpgradeCount] = {65.0f, 60.0f, 50.0f, 100.0f};

SavedKey<int32_t> levelKey(int x, int car) {
    switch (x) {
        case 0:
            return ProgressKeys::carEngineLevel(car);
        case 1:
            return ProgressKeys::carHandlingLevel(car);
        case 2:
            return ProgressKeys::carTractionLevel(car);
        default:
            return ProgressKeys::carDamageLevel(car);
    }
}

// Upgrade 1, handling elsewhere in this file, is stored under the carAcceleration key; another
// pairing would no longer find the figures already saved.
SavedKey<int32_t> figureKey(int x, int car) {
    switch (x) {
        case 0:
            return ProgressKeys::carSpeed(car);
        case 1:
            return ProgressKeys::carAcceleration(car);
        case 2:
            return ProgressKeys::carTraction(car);
        default:
            return ProgressKeys::carDamage(car);
    }
}

// The levels a figure can reach: 1 for the stock figure, one more for each point up to
// the car's limit. A stored level outside them (only from outside the game) would make a
// point free, pay the player for it or overflow the price.
int32_t highestLevel(int x, int car) {
    // A car outside the roster has no table entry to index, so it is held to the stock level.
    if (car < 0 || car >= CarRoster::kCount) return 1;
    const CarRoster::Entry& e = CarRoster::table()[static_cast<std::size_t>(car)];
    const int32_t stock[kUpgradeCount] = {e.speed, e.handling, e.traction, e.damage};
    const int32_t limit[kUpgradeCount] = {e.max_speed, e.max_handling, e.max_traction,
                                          e.max_damage};
    // A stock figure of 40 with a limit of 45 gives 6: the stock level and five points to buy. The
    // result must not fall below 1, because std::clamp in onCreate needs an upper bound no lower
    // than its lower one.
    return std::max(1, 1 + limit[x] - stock[x]);
}

engine::Label* firstLabelInside(engine::Button* button) {
    if (button == nullptr) return nullptr;
    return button->gameObject().getComponentInChildren<engine::Label>();
}

}  // namespace

upgrade_car::Upgrade upgrade_car::upgrade(int x) const {
    switch (x) {
        case 0:
            return {upgrade_Engine, speedBar, 1000, "\nSpeed + 1"};
        case 1:
            return {upgrade_Handling, handlingBar, 1000, "\nHandling + 1"};
        case 2:
            return {upgrade_Traction, tractBar, 500, "\nTraction + 1"};
        default:
            return {upgrade_Damage, damageBar, 200, "\nDamage + 1"};
    }
}

// Returns a reference so that loading and buying can assign the field itself; the const overload
// reads through it too.
int32_t& upgrade_car::level(int x) {
    switch (x) {
        case 0:
            return upgrade_Engine_level;
        case 1:
            return upgrade_Handling_level;
        case 2:
            return upgrade_Traction_level;
        default:
            return upgrade_Damage_level;
    }
}

// The stock level is 1, so the first point costs one unit price; at traction level 3 the next
// point costs 3 * 500 = 1500.
int32_t upgrade_car::cost(int x) const {
    if (x < 0 || x >= kUpgradeCount) return 0;
    // 32-bit integer arithmetic, as the price is shown; a level from outside the game
    // cannot push it past the range.
    const int64_t price = static_cast<int64_t>(level(x)) * upgrade(x).unitPrice;
    return static_cast<int32_t>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

void upgrade_car::onCreate() {
    const int car = passingData::car_index;
    if (carImage != nullptr) carImage->sprite = "car_" + std::to_string(car);
    engine::KeyValueStore& store = engine().store();
    // The clamped level goes into the field only; the stored one stays as it was until a point of
    // that figure is bought.
    for (int x = 0; x < kUpgradeCount; ++x)
        level(x) = std::clamp(levelKey(x, car).read(store), 1, highestLevel(x, car));

    auto setMax = [](engine::Bar* bar, float max) {
        if (bar != nullptr) bar->setMaxValue(max);
    };
    // The limits must be set before the width loop, which reads them back through maxValue().
    setMax(handlingBar, passingData::currentcarMaxHandling);
    setMax(speedBar, passingData::currentcarMaxSpeed);
    setMax(tractBar, passingData::currentcarMaxTraction);
    setMax(damageBar, passingData::currentcarMaxDamage);

    for (int x : {1, 0, 2, 3}) {
        engine::Bar* bar = upgrade(x).bar;
        if (bar == nullptr || slideleft == nullptr) continue;
        // The width is the limit's share of the reference: a speed limit of 52 against 65 takes
        // 0.8 of the width of `slideleft`.
        if (auto* rect = bar->gameObject().getComponent<engine::RectTransform>())
            rect->setWidthKeepingAnchors(bar->maxValue() / kReferenceMaximum[x] *
                                         slideleft->width());
    }

    auto setValue = [](engine::Bar* bar, float value) {
        if (bar != nullptr) bar->setValue(value);
    };
    setValue(speedBar, passingData::currentcarTopSpeed);
    setValue(handlingBar, passingData::currentcarHandling);
    setValue(tractBar, passingData::currentcarTraction);
    setValue(damageBar, passingData::currentcarDamage);
}

// Everything shown is worked out again each frame, so a purchase appears without upgrade_Clicked
// touching a label or button.
void upgrade_car::onFrame(float /*dt*/) {
    if (txtCash != nullptr)
        txtCash->setText("Available Cash $" + CashAmount::text(passingData::Cash));
    for (int x = 0; x < kUpgradeCount; ++x) {
        const Upgrade u = upgrade(x);
        if (engine::Label* label = firstLabelInside(u.button))
            label->setText("$" + std::to_string(cost(x)) + u.suffix);
    }
    for (int x = 0; x < kUpgradeCount; ++x) {
        const Upgrade u = upgrade(x);
        if (u.button == nullptr) continue;
        // Without a bar there is no limit to test against, so the button stays off.
        const bool belowLimit = u.bar != nullptr && u.bar->value() < u.bar->maxValue();
        u.button->pressable = passingData::Cash >= cost(x) && belowLimit;
    }
    // Must follow the price loop, whose text it replaces; the other way round, the price would
    // overwrite "Max". The exact comparison suits whole figures, which steps of 1.0f reach without
    // rounding.
    for (int x = 0; x < kUpgradeCount; ++x) {
        const Upgrade u = upgrade(x);
        if (u.bar == nullptr || u.bar->value() != u.bar->maxValue()) continue;
        if (engine::Label* label = firstLabelInside(u.button)) label->setText("Max");
    }
}

bool upgrade_car::canBuy(int x) const {
    if (x < 0 || x >= kUpgradeCount) return false;
    const Upgrade u = upgrade(x);
    return u.bar != nullptr && u.bar->value() < u.bar->maxValue() && passingData::Cash >= cost(x);
}

void upgrade_car::upgrade_Clicked(int x) {
    engine::KeyValueStore& store = engine().store();
    // Tested at the press, not only by last frame's button state: two presses may come
    // in one frame.
    if (canBuy(x)) {
        const Upgrade u = upgrade(x);
        const int car = passingData::car_index;
        u.bar->setValue(u.bar->value() + 1.0f);
        // The price comes from the level field, so it is taken before that field goes up. At
        // traction level 3, 1500 leaves the cash, 4 is stored, and the next point costs 2000.
        passingData::Cash -= cost(x);
        levelKey(x, car).write(store, level(x) + 1);
        // Read after the bar has moved, so the new figure is saved; it is rounded because the key
        // holds an int32_t.
        figureKey(x, car).write(store, SaveEncoding::roundHalfEven(u.bar->value()));
        level(x) += 1;
    }
    SavedBalances::saveCash(store, passingData::Cash);
}

// Each press has already saved its purchase, so leaving needs no save.
void upgrade_car::backClicked() {
    engine().loadScreen("Home_Screen");
}
