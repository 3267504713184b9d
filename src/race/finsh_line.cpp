/*
 * Passes a collider's entry into this object's zone on to the race controller, choosing the call
 * by comparing the object's name exactly.
 */
#include "race/finsh_line.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/physics/ZoneEvent.h"
#include "race/CarController.h"

void finsh_line::onZoneEnter(const engine::ZoneEvent& event) {
    // The zone hears its own entries; an event about another zone is not ours.
    if (event.zone != &gameObject()) return;
    const std::string& name = gameObject().name();
    if (name == "finishLine") CarController::finish_line(engine());
    static const char* const kCheckpoints[] = {"CheckPoint_1", "CheckPoint_2", "CheckPoint_3",
                                               "CheckPoint_4"};
    for (int k = 1; k <= 4; ++k) {
        // The array counts from 0 and checkpoints from 1, so "CheckPoint_3" matches
        // kCheckpoints[2] at k = 3 and Checkpoint(3) is called.
        if (name != kCheckpoints[k - 1]) continue;
        if (CarController* car = CarController::find(engine())) car->Checkpoint(k);
    }
    if (name == "pitstop") {
        if (CarController* car = CarController::find(engine())) car->PitStop();
    }
}
