#pragma once

#include <functional>

#include "engine/Component.h"

namespace engine {

class RectTransform;

// A horizontal scroll area: dragging on it (or on a button inside it) moves its content
// under the finger, raising drag-begin and drag-end on this object's components and the
// callbacks below. Where the content comes to rest is the game's business.
class Scroller : public Component {
  public:
    RectTransform* content = nullptr;
    std::function<void()> onDragBegin;
    std::function<void()> onDragEnd;

    bool dragging() const { return dragging_; }
    // Called by the UI system.
    void beginDrag();
    void dragBy(float dx);
    void endDrag();

  private:
    bool dragging_ = false;
};

}  // namespace engine
