/*
 * Computes an object's canvas rectangle from its parent's, with rect() and parentRect() calling
 * each other up to the whole canvas. Nothing is cached, so each call walks the chain again and
 * sees current values.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void RectTransform::place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    pivot = pivotPoint;
}

void RectTransform::stretch(Vec2 min, Vec2 max, float inset) {
    anchorMin = min;
    anchorMax = max;
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // With the pivot centred this takes inset off each side: 10 in a 200-wide span leaves 180,
    // starting at 10.
    sizeDelta = {-2.0f * inset, -2.0f * inset};
}

CanvasRect RectTransform::parentRect() const {
    // Ancestors without a RectTransform are skipped.
    for (GameObject* p = gameObject().parent(); p != nullptr; p = p->parent())
        if (auto* r = p->getComponent<RectTransform>()) return r->rect();
    const Vec2 canvas = engine().ui().canvasSize();
    return {0.0f, 0.0f, canvas.x, canvas.y};
}

CanvasRect RectTransform::rect() const {
    const CanvasRect parent = parentRect();
    const float left = parent.x + parent.width * anchorMin.x;
    const float top = parent.y + parent.height * anchorMin.y;
    const float spanW = parent.width * (anchorMax.x - anchorMin.x);
    const float spanH = parent.height * (anchorMax.y - anchorMin.y);
    float width = spanW + sizeDelta.x;
    float height = spanH + sizeDelta.y;
    // The reference point is where the pivot would sit on the anchor span.
    const Vec2 reference{left + spanW * pivot.x, top + spanH * pivot.y};
    Vec2 pivotPos = reference + anchoredPosition;
    // The size grows after pivotPos is fixed, so the pivot stays put: a width of 20 raised to 40
    // with pivot.x 0.5 extends 10 to each side.
    if (minPhysicalMm > 0.0f) {
        const float minUnits = engine().ui().millimetresToCanvas(minPhysicalMm);
        width = std::max(width, minUnits);
        height = std::max(height, minUnits);
    }
    return {pivotPos.x - width * pivot.x, pivotPos.y - height * pivot.y, width, height};
}

Vec2 RectTransform::worldPosition() const {
    const CanvasRect r = rect();
    return {r.x + r.width * pivot.x, r.y + r.height * pivot.y};
}

void RectTransform::setWidthKeepingAnchors(float width) {
    const CanvasRect parent = parentRect();
    // Inverts the width sum in rect(): parent 400, anchors 0.25 to 0.75 and width 250 give 50. A
    // minPhysicalMm minimum can still widen the result.
    sizeDelta.x = width - parent.width * (anchorMax.x - anchorMin.x);
}

}  // namespace engine
