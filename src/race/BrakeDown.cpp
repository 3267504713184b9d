/*
 * Holds the car's brake down from pointer press to release; when no car is found, both events do
 * nothing.
 */
#include "race/BrakeDown.h"

#include "race/CarController.h"

void BrakeDown::onPointerDown(const engine::PointerEvent& /*event*/) {
    if (CarController* car = CarController::find(engine())) car->brakeDown = true;
}

void BrakeDown::onPointerUp(const engine::PointerEvent& /*event*/) {
    if (CarController* car = CarController::find(engine())) car->brakeDown = false;
}
