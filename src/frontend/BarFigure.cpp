/*
 * Rebuilds the label's text from the bar on each frame, and does nothing while either the label or
 * the bar is missing.
 */
#include "frontend/BarFigure.h"

#include "engine/GameObject.h"
#include "engine/ui/Bar.h"
#include "engine/ui/Label.h"
#include "state/SaveEncoding.h"

void BarFigure::onFrame(float /*dt*/) {
    auto* label = gameObject().getComponent<engine::Label>();
    if (label == nullptr || bar == nullptr) return;
    label->setText(SaveEncoding::generalFloatText(bar->value()) + " / " +
                   SaveEncoding::generalFloatText(bar->maxValue()));
}
