/*
 * Turns the car's entry and exit into a true or false sand flag; both handlers filter alike, so
 * another collider leaving cannot clear it.
 */
#include "race/in_sand.h"

#include "engine/GameObject.h"
#include "engine/physics/ZoneEvent.h"
#include "race/CarController.h"

void in_sand::onZoneEnter(const engine::ZoneEvent& event) {
    if (event.zone != &gameObject() || event.otherTag != "Car") return;
    CarController::InSand(engine(), true);
}

void in_sand::onZoneLeave(const engine::ZoneEvent& event) {
    if (event.zone != &gameObject() || event.otherTag != "Car") return;
    CarController::InSand(engine(), false);
}
