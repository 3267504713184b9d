/*
 * Holds the car's accelerator down from pointer press to release; when no car is found, both
 * events do nothing.
 */
#include "race/AccelDown.h"

#include "race/CarController.h"

void AccelDown::onPointerDown(const engine::PointerEvent& /*event*/) {
    if (CarController* car = CarController::find(engine())) car->accelDown = true;
}

void AccelDown::onPointerUp(const engine::PointerEvent& /*event*/) {
    if (CarController* car = CarController::find(engine())) car->accelDown = false;
}
