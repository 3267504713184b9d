#include "engine/media/Trail.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

void Trail::setEmitting(bool emitting) {
    if (!emitting) strokeOpen_ = false;  // the next emission starts a new stroke
    emitting_ = emitting;
}

void Trail::clear() {
    strokes_.clear();
    pointCount_ = 0;
    strokeOpen_ = false;
}

float Trail::opacity(const TrailPoint& point, double now) const {
    if (lifetime_ <= 0.0f) return 0.0f;
    const double left = 1.0 - (now - point.time) / lifetime_;
    return static_cast<float>(std::clamp(left, 0.0, 1.0));
}

void Trail::onFrame(float /*dt*/) {
    const double now = engine().time();
    if (emitting_) {
        const Vec2 here = gameObject().position();
        if (!strokeOpen_) {
            strokes_.emplace_back();
            strokeOpen_ = true;
        }
        TrailStroke& stroke = strokes_.back();
        if (stroke.empty() || (here - stroke.back().pos).length() >= minSpacing_) {
            stroke.push_back({here, now});
            ++pointCount_;
        }
    }
    dropOld(now);
}

void Trail::dropOld(double now) {
    // Points are in time order across strokes, so everything to drop is at the front.
    std::size_t strokesGone = 0;
    for (TrailStroke& stroke : strokes_) {
        const std::size_t over = pointCount_ > maxPoints_ ? pointCount_ - maxPoints_ : 0;
        auto firstKept = std::find_if(stroke.begin(), stroke.end(), [&](const TrailPoint& p) {
            return now - p.time < lifetime_;
        });
        auto cut = std::max(
            firstKept, stroke.begin() + static_cast<std::ptrdiff_t>(std::min(over, stroke.size())));
        const auto dropped = static_cast<std::size_t>(cut - stroke.begin());
        stroke.erase(stroke.begin(), cut);  // one move per stroke and frame, at most
        pointCount_ -= dropped;
        if (!stroke.empty()) break;
        ++strokesGone;
    }
    // An emptied open stroke stays: it is the one that takes the next point.
    if (strokeOpen_ && strokesGone == strokes_.size() && strokesGone > 0) --strokesGone;
    strokes_.erase(strokes_.begin(), strokes_.begin() + static_cast<std::ptrdiff_t>(strokesGone));
}

}  // namespace engine
