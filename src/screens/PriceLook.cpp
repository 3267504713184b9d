/*
 * Recolours a button and its caption every frame by whether the cash covers the price, going back
 * to the colours recorded in onCreate. Colours set on them later are overwritten.
 */
#include "screens/PriceLook.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "state/passingData.h"

void PriceLook::onCreate() {
    if (auto* button = gameObject().getComponent<engine::Button>()) ownTint_ = button->normalColor;
    if (auto* caption = gameObject().getComponentInChildren<engine::Label>())
        ownCaption_ = caption->color;
}

bool PriceLook::affordable() const {
    // No price function, or no price offered, counts as affordable, as does cash exactly equal to
    // the cost.
    const std::optional<float> cost = price ? price() : std::nullopt;
    return !cost || passingData::Cash >= *cost;
}

void PriceLook::onFrame(float /*dt*/) {
    const bool can = affordable();
    if (auto* button = gameObject().getComponent<engine::Button>())
        button->normalColor = can ? ownTint_ : shortTint;
    if (auto* caption = gameObject().getComponentInChildren<engine::Label>())
        caption->color = can ? ownCaption_ : shortCaption;
}
