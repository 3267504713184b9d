/*
 * Runs the upgrade shop around one number per upgrade, which selects its button, bar, price, level
 * and saved keys. Creation reads the car's levels from the store and fills the bars from the
 * hand-over record. From then on the bars hold the working figures, and each frame derives labels
 * and button states from bars, levels and cash. A purchase changes bar, cash and level and saves
 * them, so the next frame shows the result without further signalling.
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
#include "state/ProgressKeys.h"
#include "state/SaveEncoding.h"
#include "state/passingData.h"

namespace {

constexpr int kUpgradeCount = 4;

// The largest limits among the cars: a bar at that limit spans the whole of `slideleft`.
constexpr float kReferenceMaximum[kUpgradeCount] = {65.0f, 60.0f, 50.0f, 100.0f};

std::string levelKey(int x, int car) {
    switch (x) {
        case 0: return ProgressKeys::carEngineLevel(car);
        case 1: return ProgressKeys::carHandlingLevel(car);
        case 2: return ProgressKeys::carTractionLevel(car);
        default: return ProgressKeys::carDamageLevel(car);
    }
}

// Handling is saved under the carAcceleration key, so code that reads the figure back must use
// that key.
std::string figureKey(int x, int car) {
    switch (x) {
        case 0: return ProgressKeys::carSpeed(car);
        case 1: return ProgressKeys::carAcceleration(car);
        case 2: return ProgressKeys::carTraction(car);
        default: return ProgressKeys::carDamage(car);
    }
}

engine::Label* firstLabelInside(engine::Button* button) {
    if (button == nullptr) return nullptr;
    return button->gameObject().getComponentInChildren<engine::Label>();
}

}  // namespace

// Numbers outside 0 to 2 fall through to damage, here and in level(), so cost() and
// upgrade_Clicked() check the range themselves.
upgrade_car::Upgrade upgrade_car::upgrade(int x) const {
    switch (x) {
        case 0: return {upgrade_Engine, speedBar, 1000, "\nSpeed + 1"};
        case 1: return {upgrade_Handling, handlingBar, 1000, "\nHandling + 1"};
        case 2: return {upgrade_Traction, tractBar, 500, "\nTraction + 1"};
        default: return {upgrade_Damage, damageBar, 200, "\nDamage + 1"};
    }
}

int32_t& upgrade_car::level(int x) {
    switch (x) {
        case 0: return upgrade_Engine_level;
        case 1: return upgrade_Handling_level;
        case 2: return upgrade_Traction_level;
        default: return upgrade_Damage_level;
    }
}

int32_t upgrade_car::cost(int x) const {
    if (x < 0 || x >= kUpgradeCount) return 0;
    // 32-bit integer arithmetic, as the price is shown; a level from outside the game
    // cannot push it past the range.
    const int64_t price = static_cast<int64_t>(level(x)) * upgrade(x).unitPrice;
    // A speed level of 3 costs 3000; a level of 3,000,000 would give 3,000,000,000 and is held at
    // 2,147,483,647.
    return static_cast<int32_t>(std::clamp<int64_t>(price, INT32_MIN, INT32_MAX));
}

void upgrade_car::onCreate() {
    const int car = passingData::car_index;
    if (carImage != nullptr) carImage->sprite = "car_" + std::to_string(car);
    engine::KeyValueStore& store = engine().store();
    // A car with no saved level starts at 1, so its first point costs exactly one unit price.
    for (int x = 0; x < kUpgradeCount; ++x)
        level(x) = SaveEncoding::parseDecimal(store.readText(levelKey(x, car), "1"), 1);

    auto setMax = [](engine::Bar* bar, float max) {
        if (bar != nullptr) bar->setMaxValue(max);
    };
    setMax(handlingBar, passingData::currentcarMaxHandling);
    setMax(speedBar, passingData::currentcarMaxSpeed);
    setMax(tractBar, passingData::currentcarMaxTraction);
    setMax(damageBar, passingData::currentcarMaxDamage);

    // The limits must be set before this loop, because each width comes from the bar's maximum. A
    // handling limit of 45 gives 45 / 60, three quarters of the width of slideleft.
    for (int x : {1, 0, 2, 3}) {
        engine::Bar* bar = upgrade(x).bar;
        if (bar == nullptr || slideleft == nullptr) continue;
        if (auto* rect = bar->gameObject().getComponent<engine::RectTransform>())
            rect->setWidthKeepingAnchors(bar->maxValue() / kReferenceMaximum[x] * slideleft->width());
    }

    auto setValue = [](engine::Bar* bar, float value) {
        if (bar != nullptr) bar->setValue(value);
    };
    setValue(speedBar, passingData::currentcarTopSpeed);
    setValue(handlingBar, passingData::currentcarHandling);
    setValue(tractBar, passingData::currentcarTraction);
    setValue(damageBar, passingData::currentcarDamage);
}

void upgrade_car::onFrame(float /*dt*/) {
    if (txtCash != nullptr)
        txtCash->setText("Available Cash $" + SaveEncoding::generalFloatText(passingData::Cash));
    for (int x = 0; x < kUpgradeCount; ++x) {
        const Upgrade u = upgrade(x);
        if (engine::Label* label = firstLabelInside(u.button))
            label->setText("$" + std::to_string(cost(x)) + u.suffix);
    }
    for (int x = 0; x < kUpgradeCount; ++x) {
        const Upgrade u = upgrade(x);
        if (u.button == nullptr) continue;
        // An upgrade without a bar has no known limit, so its button stays disabled. Cash equal to
        // the price is enough to buy.
        const bool belowLimit = u.bar != nullptr && u.bar->value() < u.bar->maxValue();
        u.button->pressable = passingData::Cash >= static_cast<float>(cost(x)) && belowLimit;
    }
    // This pass must follow the price labels: it overwrites the price with "Max" in the same
    // frame.
    for (int x = 0; x < kUpgradeCount; ++x) {
        const Upgrade u = upgrade(x);
        if (u.bar == nullptr || u.bar->value() != u.bar->maxValue()) continue;
        if (engine::Label* label = firstLabelInside(u.button)) label->setText("Max");
    }
}

void upgrade_car::upgrade_Clicked(int x) {
    engine::KeyValueStore& store = engine().store();
    if (x >= 0 && x < kUpgradeCount) {
        const Upgrade u = upgrade(x);
        const int car = passingData::car_index;
        if (u.bar != nullptr) u.bar->setValue(u.bar->value() + 1.0f);
        // The price is taken before the level rises: at speed level 2 this subtracts 2000, and the
        // next point then costs 3000.
        passingData::Cash -= static_cast<float>(cost(x));
        store.writeText(levelKey(x, car), SaveEncoding::decimalText(level(x) + 1));
        // The bar already holds the raised figure here. It is saved as a whole number with halves
        // going to the even one, so 20.5 is stored as 20.
        if (u.bar != nullptr)
            store.writeInt(figureKey(x, car), SaveEncoding::roundHalfEven(u.bar->value()));
        level(x) += 1;
    }
    // Cash is written even for an unknown upgrade number, in which case the balance is unchanged.
    store.writeText(ProgressKeys::cash(), SaveEncoding::roundTripFloatText(passingData::Cash));
}

void upgrade_car::backClicked() { engine().loadScreen("Home_Screen"); }
