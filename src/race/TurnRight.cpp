/*
 * Holds rightDown true between pointer down and pointer up, a flag separate from leftDown, so both
 * can be held.
 */
#include "race/TurnRight.h"

#include "race/CarController.h"

void TurnRight::onPointerDown(const engine::PointerEvent& /*event*/) {
    if (CarController* car = CarController::find(engine())) car->rightDown = true;
}

void TurnRight::onPointerUp(const engine::PointerEvent& /*event*/) {
    if (CarController* car = CarController::find(engine())) car->rightDown = false;
}
