/*
 * Turns the DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER values into an empty string or a message:
 * the form without arguments reads the environment and hands it to the other, which decides.
 */
#include "app/DisplayCheck.h"

#include <cstdlib>

namespace {

// getenv returns null for an unset variable, so the null test has to come first.
bool set(const char* value) {
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string DisplayCheck::missingDisplay(const char* display, const char* waylandDisplay,
                                         const char* videoDriver) {
    if (set(display) || set(waylandDisplay) || set(videoDriver)) return {};
    return "sideways: needs a display for its window, and neither DISPLAY nor WAYLAND_DISPLAY is "
           "set; "
           "start it from a desktop session, in a virtual display (xvfb-run -a sideways), "
           "or without a window (sideways --headless --script FILE)";
}

std::string DisplayCheck::missingDisplay() {
    return missingDisplay(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                          std::getenv("SDL_VIDEODRIVER"));
}
