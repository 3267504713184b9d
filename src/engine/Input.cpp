/*
 * Keeps the list of touches that the game polls, in step with the queued pointer changes.
 * takeQueued opens a frame: it applies the changes to the list and returns them in order. endFrame
 * closes it, dropping ended touches and ageing new ones, so each frame needs both calls in that
 * order.
 */
#include "engine/Input.h"

#include <algorithm>

namespace engine {

std::vector<PointerInput> Input::takeQueued(long frame) {
    frame_ = frame;
    std::vector<PointerInput> taken;
    taken.swap(queued_);
    if (pressNoted_) pressedFrame_ = frame;
    pressNoted_ = false;
    for (const PointerInput& p : taken) {
        if (p.phase == PointerPhase::Began) pressedFrame_ = frame;
        if (!p.isTouch) continue;
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.id == p.id; });
        switch (p.phase) {
            case PointerPhase::Began:
                if (it == touches_.end())
                    touches_.push_back({p.id, PointerPhase::Began, p.position, frame, p.tapOnly});
                break;
            case PointerPhase::Moved:
                if (it != touches_.end()) {
                    it->position = p.position;
                    // A touch that began and moved within this frame stays Began, so polling still
                    // sees its start.
                    if (it->beganFrame != frame) it->phase = PointerPhase::Moved;
                }
                break;
            case PointerPhase::Ended:
                if (it != touches_.end()) {
                    it->position = p.position;
                    it->phase = PointerPhase::Ended;
                }
                break;
        }
    }
    return taken;
}

const Input::Touch* Input::touch(int index) const {
    if (index < 0 || index >= touchCount()) return nullptr;
    return &touches_[static_cast<std::size_t>(index)];
}

void Input::endFrame() {
    // Must run before the loop below: a tap turned to Ended there stays listed for the next frame.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == PointerPhase::Ended; });
    for (Touch& t : touches_) {
        if (t.phase != PointerPhase::Began) continue;
        t.phase = t.tapOnly ? PointerPhase::Ended : PointerPhase::Moved;  // held: no longer new
    }
}

}  // namespace engine
