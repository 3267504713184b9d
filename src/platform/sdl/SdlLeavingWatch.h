#pragma once

#include <functional>

union SDL_Event;

namespace engine {

// Calls `beforeLeaving` when the system is about to send the program to the background or
// end it, either of which may stop the process soon after. SDL calls it on whichever
// thread the system tells it from, so it must only wait, never touch the game.
class SdlLeavingWatch {
  public:
    explicit SdlLeavingWatch(std::function<void()> beforeLeaving);
    ~SdlLeavingWatch();
    SdlLeavingWatch(const SdlLeavingWatch&) = delete;
    SdlLeavingWatch& operator=(const SdlLeavingWatch&) = delete;

  private:
    static int onEvent(void* watch, SDL_Event* event);

    std::function<void()> beforeLeaving_;
};

}  // namespace engine
