/*
 * Fills one garage card from its roster entry, and leaves the card as it is while there is no
 * controller or the index lies outside the roster.
 */
#include "frontend/CarCardView.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frontend/Car_Select.h"

void CarCardView::onFrame(float /*dt*/) {
    if (controller == nullptr || index < 0 || index >= static_cast<int>(controller->cars.size()))
        return;
    const Cars_1& car = controller->cars[static_cast<std::size_t>(index)];
    if (price != nullptr)
        price->setText(car.unlocked ? "Owned" : "$" + std::to_string(car.unlockcost));
    if (lockMark != nullptr) lockMark->gameObject().setActive(!car.unlocked);
}
