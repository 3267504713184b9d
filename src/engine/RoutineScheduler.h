#pragma once

#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;

// Keeps the running routines of the active screen, in start order.
class RoutineScheduler {
  public:
    // Runs the routine's first step at once; keeps it if it waits.
    void start(Component* owner, Routine routine, double now);
    // Resumes every routine whose wait has passed at game time `now`, in start order.
    // Routines started during this call wait for a later tick.
    void tick(double now);
    // Ends every routine of that owner (nullptr: all of them).
    void stopOwnedBy(const Component* owner);
    void stopAll() { entries_.clear(); }
    std::size_t count() const { return entries_.size(); }

  private:
    struct Entry {
        Component* owner;
        Routine routine;
    };
    std::vector<Entry> entries_;
};

}  // namespace engine
