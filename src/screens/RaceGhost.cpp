/*
 * Puts the ghost car into a race: build() creates its object at the player's current pose and
 * returns the component that addPauseButton() later ties to a switch, so build() has to run first.
 */
#include "screens/RaceGhost.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/media/SpriteRenderer.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "race/GhostCar.h"
#include "race/GhostRecorder.h"
#include "screens/PauseExtras.h"
#include "state/ProgressKeys.h"

namespace {

// Under the player's car (10) and over the skid marks (5).
constexpr int kGhostOrder = 8;

const char* ghostText(bool wanted) {
    return wanted ? "Ghost: On" : "Ghost: Off";
}

}  // namespace

GhostCar& RaceGhost::build(engine::Screen& screen, engine::GameObject& car,
                           CarController& controller) {
    car.addComponent<GhostRecorder>();
    engine::GameObject& object = screen.createObject("Ghost");
    object.setTag("Ghost");
    object.setPosition(car.position());
    object.setRotation(car.rotation());
    object.addComponent<engine::SpriteRenderer>().setOrder(kGhostOrder);
    auto& ghost = object.addComponent<GhostCar>();
    ghost.controller = &controller;
    return ghost;
}

void RaceGhost::addPauseButton(engine::Screen& screen, GhostCar& ghost) {
    // The stored setting gives only the first caption, any nonzero value counting as on; later
    // captions ask the ghost itself.
    const bool wanted = ProgressKeys::ghostShown().read(screen.engine().store()) != 0;
    engine::Button* button = PauseExtras::addButton(screen, "ghostToggle", 0, ghostText(wanted));
    if (button == nullptr) return;
    engine::Label* text = button->gameObject().getComponentInChildren<engine::Label>();
    // Holds the ghost by reference and the label by raw pointer, so both must live as long as the
    // button can be clicked.
    button->onClick = [&ghost, text] {
        // Toggle before reading wanted(), so the caption shows the new state; without a label the
        // click still toggles.
        ghost.toggleWanted();
        if (text != nullptr) text->setText(ghostText(ghost.wanted()));
    };
}
