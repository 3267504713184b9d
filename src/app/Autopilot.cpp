#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/physics/RigidBody.h"
#include "frontend/CarRoster.h"
#include "frontend/TrackRoster.h"
#include "race/CarController.h"
#include "race/WrongWayWatch.h"
#include "screens/RaceScreen.h"
#include "screens/TrackMap.h"
#include "state/TimeString.h"
#include "state/passingData.h"

using engine::Vec2;

namespace {

constexpr float kStep = engine::Engine::kPhysicsStep;
constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// How far ahead the speed plan looks, in line points.
constexpr int kPlanPoints = 60;

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, std::vector<Vec2> racingLine)
    : engine_(engine), line_(std::move(racingLine)) {
    const int n = int(line_.size());
    curvature_.assign(std::size_t(n), 0.0f);
    stepIn_.assign(std::size_t(n), 0.0f);
    for (int i = 0; i < n; ++i)
        stepIn_[std::size_t(i)] =
            (line_[std::size_t(i)] - line_[std::size_t((i - 1 + n) % n)]).length();
    // Turning per unit of length over a few points each way: steady against small kinks.
    for (int i = 0; i < n && n >= 5; ++i) {
        const Vec2 a = line_[std::size_t((i - 2 + n) % n)], b = line_[std::size_t(i)],
                   c = line_[std::size_t((i + 2) % n)];
        const Vec2 u = b - a, v = c - b;
        const float turn = std::abs(std::atan2(cross(u, v), u.dot(v)));
        curvature_[std::size_t(i)] = turn / std::max(0.5f * (u.length() + v.length()), 1e-3f);
    }
    engine_.setPhysicsStepHook([this] {
        if (CarController* car = CarController::find(engine_)) step(*car);
    });
}

Autopilot::~Autopilot() {
    engine_.setPhysicsStepHook(nullptr);
}

int Autopilot::nearestAhead(Vec2 p) const {
    const int n = int(line_.size());
    // `at` is a point's place on the line (0 .. n-1), `i` the index it is known by.
    auto dist2 = [&](int at) {
        const Vec2 d = line_[std::size_t(at)] - p;
        return d.dot(d);
    };
    // Each search keeps the best point's distance beside it.
    int best = 0;
    float bestDistance = dist2(best);
    auto consider = [&](int i, int at) {
        const float d = dist2(at);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    };
    if (index_ < 0) {
        for (int i = 1; i < n; ++i) consider(i, i);
        return best;
    }
    // Follow the line from where the car was, so a nearby stretch of another part of the
    // track never pulls it across. (The places wrap round without a division a point.)
    best = index_;
    bestDistance = dist2(index_ % n);
    for (int k = -6, at = ((index_ - 6) % n + n) % n; k <= 30; ++k, at = at + 1 == n ? 0 : at + 1)
        consider(index_ + k, at);
    if (bestDistance > 20.0f * 20.0f)  // far off the line (after a big spin): search afresh
        for (int i = 0; i < n; ++i) consider(i, i);
    return (best % n + n) % n;
}

// Walks from the car itself through the points after `from`, then interpolates. For distance 5, a
// first point 3 away leaves 2; on a next segment of length 4 the result lies halfway along. If the
// line is too short, the last point reached is returned.
Vec2 Autopilot::pointAhead(int from, Vec2 position, float distance) const {
    const int n = int(line_.size());
    Vec2 last = position;
    float left = distance;
    for (int k = 1; k < n; ++k) {
        const Vec2 next = line_[std::size_t((from + k) % n)];
        const float seg = (next - last).length();
        if (seg >= left) return last + (next - last) * (left / seg);
        left -= seg;
        last = next;
    }
    return last;
}

// The highest speed from which the car can still slow down for every bend of the plan:
// a bend of curvature k is taken at turnRate / k, and braking sheds `brakeDecel` per second.
float Autopilot::allowedSpeed(int from, float speed, float turnRate, float brakeDecel) const {
    const int n = int(line_.size());
    float allowed = 1e9f, travelled = 0;
    // The plan starts at `from` itself (no way to go yet), then adds each segment's length.
    for (int k = 0, i = from; k < kPlanPoints; ++k, i = i + 1 == n ? 0 : i + 1) {
        travelled += k == 0 ? 0.0f : stepIn_[std::size_t(i)];
        const float bend = std::max(curvature_[std::size_t(i)], 1e-4f);
        const float corner = 0.85f * turnRate / bend + 1.0f;
        allowed = std::min(allowed, std::sqrt(corner * corner + 2 * brakeDecel * travelled));
        if (travelled > speed * speed / (2 * brakeDecel) + 10) break;
    }
    return allowed;
}

void Autopilot::step(CarController& car) {
    car.accelDown = car.brakeDown = car.leftDown = car.rightDown = false;
    engine::GameObject& object = car.gameObject();
    engine::RigidBody* body = object.body();
    if (body == nullptr || line_.size() < 3) return;
    const Vec2 p = object.position(), forward = object.up(), v = body->velocity();
    for (const float f : {p.x, p.y, forward.x, forward.y, v.x, v.y}) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        for (int shift = 0; shift < 32; shift += 8) {
            traceHash_ ^= (bits >> shift) & 0xffu;
            traceHash_ *= 1099511628211ull;  // FNV-1a prime
        }
    }
    const float speed = v.length();
    index_ = nearestAhead(p);

    // Handling figures as the race applies them this step (sand halves both).
    const float topSpeed = passingData::currentcarTopSpeed * (car.CarInSand ? 0.25f : 0.5f);
    const float turnRate =
        passingData::currentcarHandling * (car.CarInSand ? 2.5f : 5.0f) * kDegrees;

    if (car.Game_Playing) {
        stuckFor_ = speed < 1.0f && reverseFor_ <= 0 ? stuckFor_ + kStep : 0.0f;
        if (stuckFor_ > 1.0f) {
            reverseFor_ = 1.2f;
            stuckFor_ = 0;
        }
    }
    const Vec2 target = pointAhead(index_, p, std::clamp(3.0f + 0.3f * speed, 4.0f, 16.0f));
    const Vec2 want = target - p;
    const float error =
        std::atan2(cross(forward, want), forward.dot(want));  // > 0: target to the left

    if (reverseFor_ > 0) {
        // Backing out of a wall: brake drives backwards; steer the nose towards the line.
        reverseFor_ -= kStep;
        car.brakeDown = true;
        car.leftDown = error < 0;
        car.rightDown = error > 0;
        return;
    }
    // Steer while the error is larger than half of one step's turn.
    const float deadband = 0.5f * turnRate * kStep;
    car.leftDown = error > deadband;
    car.rightDown = error < -deadband;

    const float brakeDecel = std::max(0.5f * topSpeed, 1.0f);
    const float allowed = allowedSpeed(index_, speed, turnRate, brakeDecel);
    const bool wide = std::abs(error) > 50 * kDegrees;
    if (speed > allowed + 1.0f)
        car.brakeDown = true;
    else if (speed < allowed && !(wide && speed > 5.0f))
        car.accelDown = true;
}

AutopilotCar stockCar(int index) {
    const auto& e = CarRoster::table().at(std::size_t(index));
    return {index, float(e.speed), float(e.handling), float(e.traction), float(e.damage)};
}

AutopilotCar maxedCar(int index) {
    const auto& e = CarRoster::table().at(std::size_t(index));
    return {index, float(e.max_speed), float(e.max_handling), float(e.max_traction),
            float(e.max_damage)};
}

void handOverRace(int level, const AutopilotCar& car) {
    // Levels count from 1 and the table from 0; at() throws for a level outside it.
    const auto& track = TrackRoster::table().at(std::size_t(level - 1));
    passingData::car_index = car.index;
    passingData::currentcarTopSpeed = car.speed;
    passingData::currentcarHandling = car.handling;
    passingData::currentcarTraction = car.traction;
    passingData::currentcarDamage = car.damage;
    passingData::currentLevel = level;
    passingData::lapstodo = track.laps;
    passingData::scoretobeat1 = track.time_to_beat_track_b;
    passingData::scoretobeat2 = track.time_to_beat_track_s;
    passingData::scoretobeat3 = track.time_to_beat_track_g;
}

AutopilotResult driveRace(engine::Engine& engine, int level, const AutopilotCar& car,
                          float limitSeconds) {
    AutopilotResult result;
    handOverRace(level, car);

    if (!engine.loadScreenNow(RaceScreen::name(level))) {
        // Most likely a broken track file: say what is wrong with it.
        try {
            loadTrackMap(engine.files(), RaceScreen::trackFile(level));
        } catch (const std::exception& e) {
            result.problem = e.what();
            return result;
        }
        result.problem = "the screen " + RaceScreen::name(level) + " did not load";
        return result;
    }
    CarController* controller = CarController::find(engine);
    if (controller == nullptr) {
        result.problem = "the race screen has no car";
        return result;
    }
    // The line the screen read from the track file: the file is not read twice.
    const auto* watch = controller->gameObject().getComponent<WrongWayWatch>();
    std::vector<Vec2> line;
    if (watch != nullptr) {
        line = watch->racingLine();
    } else {
        try {
            line = loadTrackMap(engine.files(), RaceScreen::trackFile(level)).racingLine;
        } catch (const std::exception& e) {
            result.problem = e.what();
            return result;
        }
    }
    Autopilot pilot(engine, std::move(line));
    // The countdown, then the race, in frames of a sixtieth of a second.
    const long limitFrames = long((limitSeconds + 10) * 60);
    bool started = false;
    for (long frame = 0; frame < limitFrames; ++frame) {
        engine.frame(1.0f / 60.0f);
        controller = CarController::find(engine);
        if (controller == nullptr) {
            result.problem = "the car went away";
            return result;
        }
        started = started || controller->Game_Playing;
        if (started && !controller->Game_Playing) break;  // finished or wrecked
        // The clock as shown: the numbers its text is made of.
        if (started && frame > 10 * 60 && !controller->TotalRaceTime.empty() &&
            controller->minutes * 60 + controller->seconds > limitSeconds)
            break;
    }
    result.laps = controller->lapcount;
    result.traceHash = pilot.traceHash();
    result.wrecked = controller->Damage <= 0;
    result.finished = controller->lapcount >= controller->lapstodo && !controller->Game_Playing &&
                      !result.wrecked;
    if (result.finished) {
        result.raceTime = controller->TotalRaceTime;
        if (auto parts = TimeString::parse(result.raceTime))
            result.seconds = parts->minutes * 60 + parts->seconds + parts->hundredths / 100;
    } else {
        result.problem = result.wrecked ? "wrecked after " + std::to_string(result.laps) + " laps"
                                        : "not finished: " + std::to_string(result.laps) +
                                              " laps in the time limit";
    }
    return result;
}
