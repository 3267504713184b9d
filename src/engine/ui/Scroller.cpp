/*
 * Passes a drag on to the object's components first and the callbacks second; repeated begins and
 * unmatched ends are ignored, so listeners see begin and end strictly in pairs.
 */
#include "engine/ui/Scroller.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Scroller::beginDrag() {
    if (dragging_) return;
    dragging_ = true;
    for (const auto& c : gameObject().components()) c->onDragBegin();
    if (onDragBegin) onDragBegin();
}

void Scroller::dragBy(float dx) {
    if (content != nullptr) content->anchoredPosition.x += dx;
}

void Scroller::endDrag() {
    if (!dragging_) return;
    dragging_ = false;
    for (const auto& c : gameObject().components()) c->onDragEnd();
    if (onDragEnd) onDragEnd();
}

}  // namespace engine
