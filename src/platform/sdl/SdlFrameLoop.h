#pragma once

#include <functional>

namespace engine {

class SdlWindow;

// The window's main loop: measures each frame's real time and hands it to `frame` until
// that returns false. Where the display gives no VSync, it waits out the rest of the
// display's refresh so an idle menu does not spin a core.
class SdlFrameLoop {
public:
    static void run(const SdlWindow& window, const std::function<bool(float dt)>& frame);
};

}  // namespace engine
