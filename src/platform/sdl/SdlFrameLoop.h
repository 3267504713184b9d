#pragma once

#include <cstdint>
#include <functional>

namespace engine {

class SdlWindow;

// The window's frame pacing: measures each frame's real time and hands it to the frame,
// and where the display gives no VSync waits out the rest of the display's refresh so an
// idle menu does not spin a core.
class SdlFrameLoop {
  public:
    explicit SdlFrameLoop(const SdlWindow& window) : window_(window) {}

    // One paced frame: `frame` gets the seconds since the last one (0 the first time) and
    // says whether to go on.
    bool frame(const std::function<bool(float dt)>& frame);
    // Frames until `frame` returns false.
    void run(const std::function<bool(float dt)>& frame);

  private:
    const SdlWindow& window_;
    std::uint64_t lastTicks_ = 0;  // when the last frame began; 0 before the first
    double displayFrame_ = 0;      // seconds of one of the display's frames
};

}  // namespace engine
