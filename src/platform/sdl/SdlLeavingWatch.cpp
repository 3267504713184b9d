/*
 * Hooks an object into SDL's event watches from construction to destruction and calls its stored
 * callback when a background or termination event passes.
 */
#include "platform/sdl/SdlLeavingWatch.h"

#include <SDL.h>

#include <utility>

namespace engine {

SdlLeavingWatch::SdlLeavingWatch(std::function<void()> beforeLeaving)
    : beforeLeaving_(std::move(beforeLeaving)) {
    SDL_AddEventWatch(onEvent, this);
}

SdlLeavingWatch::~SdlLeavingWatch() {
    SDL_DelEventWatch(onEvent, this);
}

int SdlLeavingWatch::onEvent(void* watch, SDL_Event* event) {
    if (event->type == SDL_APP_WILLENTERBACKGROUND || event->type == SDL_APP_TERMINATING)
        static_cast<SdlLeavingWatch*>(watch)->beforeLeaving_();
    // SDL ignores what a watch returns.
    return 0;
}

}  // namespace engine
