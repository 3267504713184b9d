/*
 * Turns pointer down and up into a held flag: leftDown stays true between the two events.
 */
#include "race/TurnLeft.h"

#include "race/CarController.h"

void TurnLeft::onPointerDown(const engine::PointerEvent& /*event*/) {
    if (CarController* car = CarController::find(engine())) car->leftDown = true;
}

void TurnLeft::onPointerUp(const engine::PointerEvent& /*event*/) {
    if (CarController* car = CarController::find(engine())) car->leftDown = false;
}
