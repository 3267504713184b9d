#include "race/WrongWayWatch.h"

#include <algorithm>
#include <limits>

#include "engine/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Label.h"
#include "race/CarController.h"

namespace {

// Below this speed the heading tells the way the car means to go.
constexpr float kStandingSpeed = 1.0f;
// Against the lap: more than 110 degrees off it. Turned round: less than 80.
constexpr float kAgainst = -0.34f;
constexpr float kAlong = 0.17f;
// Segments either side of the last one looked at first, so that where the line passes
// close to itself the car stays on the part it was on.
constexpr int kNearby = 12;
// Within this of the line (world units) the car is on the part it was on.
constexpr float kOnTheLine = 12.0f;

}  // namespace

void WrongWayWatch::onCreate() {
    controller_ = gameObject().getComponent<CarController>();
    segment_ = -1;
    againstFor_ = 0.0f;
    show(false);
}

void WrongWayWatch::Segment::between(engine::Vec2 from, engine::Vec2 to) {
    start = from;
    along = to - from;
    lengthSquared = along.dot(along);
}

float WrongWayWatch::Segment::distanceSquared(engine::Vec2 p) const {
    const float t = lengthSquared > 0.0f
                        ? std::clamp((p - start).dot(along) / lengthSquared, 0.0f, 1.0f)
                        : 0.0f;
    const engine::Vec2 d = p - (start + along * t);
    return d.dot(d);
}

void WrongWayWatch::setRacingLine(std::vector<engine::Vec2> line) {
    racingLine_ = std::move(line);
    // Worked out once here, not in every step's search.
    const std::size_t n = racingLine_.size();
    segments_.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        segments_[i].between(racingLine_[i], racingLine_[(i + 1) % n]);
}

int WrongWayWatch::nearestSegment(engine::Vec2 at) const {
    const std::vector<Segment>& line = segments_;
    const int n = static_cast<int>(line.size());
    auto distance = [&](int i) { return line[std::size_t(i)].distanceSquared(at); };
    // Near the segment of the last step the car almost always still is: the whole line is
    // searched only when it is not (the first step, a car far off the line).
    if (segment_ >= 0) {
        int nearby = segment_;
        float nearbyDistance = std::numeric_limits<float>::max();
        int i = ((segment_ - kNearby) % n + n) % n;
        for (int k = -kNearby; k <= kNearby; ++k, i = i + 1 == n ? 0 : i + 1) {
            const float d = distance(i);
            if (d < nearbyDistance) {
                nearbyDistance = d;
                nearby = i;
            }
        }
        if (nearbyDistance <= kOnTheLine * kOnTheLine) return nearby;
    }
    int best = 0;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < n; ++i) {
        const float d = distance(i);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

void WrongWayWatch::onPhysicsStep(float dt) {
    const engine::RigidBody* body = gameObject().body();
    if (controller_ == nullptr || body == nullptr || racingLine_.size() < 2 ||
        !controller_->Game_Playing) {
        againstFor_ = 0.0f;
        show(false);
        return;
    }
    segment_ = nearestSegment(gameObject().position());
    engine::Vec2 lap = segments_[std::size_t(segment_)].along;
    const float lapLength = lap.length();
    if (lapLength <= 0.0f) return;
    lap = lap / lapLength;

    const engine::Vec2 velocity = body->velocity();
    const float speed = velocity.length();
    const engine::Vec2 going = speed >= kStandingSpeed ? velocity / speed : gameObject().up();
    const float along = going.dot(lap);
    if (along < kAgainst) {
        againstFor_ += dt;
    } else if (along > kAlong) {
        againstFor_ = 0.0f;
    }
    if (againstFor_ >= kDelaySeconds) show(true);
    if (againstFor_ == 0.0f) show(false);
}

void WrongWayWatch::show(bool shown) {
    shown_ = shown;
    if (label != nullptr) label->gameObject().setActive(shown);
}
