/*
 * Picks the label's colour afresh every frame from the card's pressable flag, needing no change
 * notification.
 */
#include "screens/CardInk.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

void CardInk::onFrame(float /*dt*/) {
    auto* label = gameObject().getComponent<engine::Label>();
    if (label == nullptr || card == nullptr) return;
    label->color = card->pressable ? onLight : onDim;
}
