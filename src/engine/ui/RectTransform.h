#pragma once

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace engine {

// A rectangle in canvas space with its edges anchored to the parent's rectangle (or the
// canvas). Canvas units are reference pixels: the canvas is 720 units high and as wide as
// the window's aspect makes it (1280 at 16:9, 960 at 4:3, 1680 at 21:9), so anchored
// layouts never stretch. y grows downwards; anchors and pivot are 0..1 from the top left.
struct CanvasRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    bool contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;           // pivot's offset from the anchor reference point
    Vec2 sizeDelta{100.0f, 100.0f};  // size beyond the anchors' span
    // Smallest physical size of a touch control, in millimetres (0: none). The layout grows
    // the rectangle about its pivot to at least this size on the actual display.
    float minPhysicalMm = 0.0f;

    // Convenience: a fixed-size rectangle anchored at one point of the parent.
    void place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivotPoint = {0.5f, 0.5f});
    // Fills the parent between two anchor points, inset by the given margins.
    void stretch(Vec2 min, Vec2 max, float inset = 0.0f);

    // The rectangle on the canvas, from the parents' rectangles.
    CanvasRect rect() const;
    // The rectangle's pivot point on the canvas (the "world position" of a UI object).
    Vec2 worldPosition() const;
    float width() const { return rect().width; }
    // Sets the width while keeping the anchors (changes sizeDelta only).
    void setWidthKeepingAnchors(float width);

  private:
    CanvasRect parentRect() const;
};

}  // namespace engine
