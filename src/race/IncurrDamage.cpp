/*
 * Passes the entry of a "Car" collider into this object's own zone on to the class-level damage
 * call.
 */
#include "race/IncurrDamage.h"

#include "engine/GameObject.h"
#include "engine/physics/ZoneEvent.h"
#include "race/CarController.h"

void IncurrDamage::onZoneEnter(const engine::ZoneEvent& event) {
    if (event.zone != &gameObject() || event.otherTag != "Car") return;
    CarController::IncurrDamage(engine());
}
