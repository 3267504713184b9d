/*
 * Reaches the engine through the owning object, so routines can start only once the component is
 * attached.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace engine {

Engine& Component::engine() const {
    return owner_->engine();
}

void Component::startRoutine(Routine routine) {
    Engine& e = engine();
    e.routines().start(this, std::move(routine), e.time());
}

}  // namespace engine
