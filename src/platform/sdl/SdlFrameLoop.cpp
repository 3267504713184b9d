/*
 * Times frames from start to start and, when a frame's work ends early, sleeps out the display's
 * refresh period, which is looked up once on the first frame.
 */
#include "platform/sdl/SdlFrameLoop.h"

#include <SDL.h>

#include "platform/sdl/SdlWindow.h"

namespace engine {

bool SdlFrameLoop::frame(const std::function<bool(float dt)>& frame) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    if (displayFrame_ <= 0) {
        SDL_DisplayMode mode;
        const int display = SDL_GetWindowDisplayIndex(window_.raw());
        const int refresh =
            display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                ? mode.refresh_rate
                : 60;
        displayFrame_ = 1.0 / refresh;
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt =
        lastTicks_ == 0
            ? 0.0f
            : static_cast<float>(static_cast<double>(now - lastTicks_) / ticksPerSecond);
    lastTicks_ = now;
    const bool running = frame(dt);
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
    // Work lasting half the period or more gets no delay, as with a present that blocked on VSync.
    // At 60 Hz, 2 ms of work sleeps 14 ms and 9 ms sleeps none.
    if (spent < displayFrame_ * 0.5)
        SDL_Delay(static_cast<Uint32>((displayFrame_ - spent) * 1000.0));
    return running;
}

void SdlFrameLoop::run(const std::function<bool(float dt)>& frame) {
    while (this->frame(frame)) {
    }
}

}  // namespace engine
