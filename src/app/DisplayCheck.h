#pragma once

#include <string>

// Whether a window can be opened here, asked before SDL tries, so that a start without a
// display says so plainly.
struct DisplayCheck {
    // Empty when there is a display (DISPLAY or WAYLAND_DISPLAY) or SDL_VIDEODRIVER names a
    // driver to try; else the one line to print. Null or empty values count as unset.
    static std::string missingDisplay(const char* display, const char* waylandDisplay,
                                      const char* videoDriver);
    // The same for this process's environment.
    static std::string missingDisplay();
};
