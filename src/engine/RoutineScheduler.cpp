#include "engine/RoutineScheduler.h"

#include <algorithm>

namespace engine {

namespace {
// Frame steps of 1/60 s add up to a hair under a whole second; a wait is over when game
// time has reached its end within this margin.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

void RoutineScheduler::start(Component* owner, Routine routine, double now) {
    routine.resume();
    if (routine.done()) return;
    routine.setWakeTime(now + routine.waitSeconds());
    entries_.push_back({owner, std::move(routine)});
}

void RoutineScheduler::tick(double now) {
    const std::size_t existing = entries_.size();
    for (std::size_t i = 0; i < existing && i < entries_.size(); ++i) {
        Routine& routine = entries_[i].routine;
        if (routine.done() || routine.wakeTime() > now + kTimeEpsilon) continue;
        // Resuming may start routines (appended) or end the screen's routines; take the
        // handle out so the vector may grow safely while it runs.
        Routine running = std::move(routine);
        running.resume();
        if (i < entries_.size()) {
            if (!running.done()) running.setWakeTime(now + running.waitSeconds());
            entries_[i].routine = std::move(running);
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.routine.done(); });
}

void RoutineScheduler::stopOwnedBy(const Component* owner) {
    std::erase_if(entries_,
                  [owner](const Entry& e) { return owner == nullptr || e.owner == owner; });
}

}  // namespace engine
