#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Vec2.h"

class CarController;
namespace engine {
class Label;
}

// On the object named "Car": compares the car's motion (its heading when it stands) with
// the lap's direction along the racing line, and shows the label "wrongWay" after a
// second of going against it, until the car turns round.
class WrongWayWatch : public engine::Component {
  public:
    static constexpr float kDelaySeconds = 1.0f;

    // The racing line: a closed loop in lap order.
    void setRacingLine(std::vector<engine::Vec2> line);
    const std::vector<engine::Vec2>& racingLine() const { return racingLine_; }
    engine::Label* label = nullptr;

    void onCreate() override;
    void onPhysicsStep(float dt) override;

    bool wrongWay() const { return shown_; }
    // The line segment the car is nearest: its start point's index.
    int segment() const { return segment_; }

  private:
    struct Segment {
        engine::Vec2 start;
        engine::Vec2 along;  // to the next point
        float lengthSquared = 0.0f;
        void between(engine::Vec2 from, engine::Vec2 to);
        float distanceSquared(engine::Vec2 p) const;
    };
    int nearestSegment(engine::Vec2 at) const;
    void show(bool shown);

    std::vector<engine::Vec2> racingLine_;
    std::vector<Segment> segments_;  // racingLine_[i] to the point after it

    const CarController* controller_ = nullptr;
    int segment_ = -1;
    float againstFor_ = 0.0f;
    bool shown_ = false;
};
