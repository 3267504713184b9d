#include "platform/sdl/SdlFrameLoop.h"

#include <SDL.h>

#include "platform/sdl/SdlWindow.h"

namespace engine {

void SdlFrameLoop::run(const SdlWindow& window, const std::function<bool(float dt)>& frame) {
    const double ticksPerSecond = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window.raw());
    const int refresh =
        display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : 60;
    const double frameBudget = 1.0 / refresh;
    bool running = true;
    while (running) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / ticksPerSecond);
        last = now;
        running = frame(dt);
        const double spent =
            static_cast<double>(SDL_GetPerformanceCounter() - now) / ticksPerSecond;
        if (spent < frameBudget * 0.5)
            SDL_Delay(static_cast<Uint32>((frameBudget - spent) * 1000.0));
    }
}

}  // namespace engine
