#pragma once

#include <atomic>
#include <functional>
#include <vector>

union SDL_Event;

namespace engine {

// The one watch for a lost render device. When the device is reset (a phone's app back
// from the background, a driver restarting) every texture made on it is gone; when only
// the render targets are reset, what was drawn into them is. Every holder of textures
// registers here how it drops them; at the start of the next frame, on the thread that
// draws, each holder that lost its textures drops them all, and they are made again as
// they are next asked for, so the frame shows sprites and text as before.
class SdlDeviceResets {
  public:
    // What loses a holder's textures: only a device reset, or a reset of the targets too
    // (pictures drawn into target textures).
    enum class LostWith { Device, DeviceOrTargets };

    SdlDeviceResets();
    ~SdlDeviceResets();
    SdlDeviceResets(const SdlDeviceResets&) = delete;
    SdlDeviceResets& operator=(const SdlDeviceResets&) = delete;

    void add(LostWith lostWith, std::function<void()> drop);
    // Has every holder that lost its textures since the last call drop them. True when any did.
    bool apply();
    // Resets seen and acted on so far.
    int applied() const { return applied_; }

  private:
    static int onEvent(void* self, SDL_Event* event);

    struct Holder {
        LostWith lostWith;
        std::function<void()> drop;
    };
    // Set by the event watch, which may run on whichever thread posts the event.
    std::atomic<bool> deviceLost_{false};
    std::atomic<bool> targetsLost_{false};
    std::vector<Holder> holders_;
    int applied_ = 0;
};

}  // namespace engine
